# `langfile check`: its libraries' unit tests, and the command on one small fixture per family of
# findings, with the exact output.
qrl_add_gtest(langfile_check_tests
  SOURCES FormatSpecifiersTest.cpp FileEncodingTest.cpp TextFaultsTest.cpp CatalogueCheckTest.cpp
  LIBRARIES qrl_langfile_check qrl_catalogue
  ENVIRONMENT LANG=ru_RU.UTF-8)
