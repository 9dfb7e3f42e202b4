# langfile extract: the PE reader and a program file's templates as a library (on images made by
# the tests), then the command on the programs of the build.
qrl_add_gtest(langfile_extract_tests
  SOURCES PeResourcesTest.cpp ProgramTemplatesTest.cpp PeImage.cpp ${PROJECT_SOURCE_DIR}/tests/Extraction/TestModule.cpp
  LIBRARIES qrl_program_templates
  ENVIRONMENT LANG=ru_RU.UTF-8)
target_include_directories(langfile_extract_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/Extraction)
