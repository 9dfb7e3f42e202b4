#include "CatalogueFile.h"

#include "Streams.h"
#include "XmlDocument.h"
#include "sxLangFile.h"

#include <algorithm>
#include <functional>

namespace {

// Line and column of places in a document, met mostly in ascending order: each place is counted
// from the one before it when it lies behind it. Lines end as the XML reader ends them (LF, CR LF,
// a lone CR); columns count bytes, a byte-order mark not among them.
class TPositionCounter {
public:
    explicit TPositionCounter(std::string_view bytes) : bytes_(bytes) { Restart(); }

    // The position of the byte at offset, or none when the place does not lie in the document.
    std::optional<TFilePosition> At(const char* place) {
        if (std::less<>()(place, bytes_.data()) || std::less<>()(bytes_.data() + bytes_.size(), place))
            return std::nullopt;
        const std::size_t offset = static_cast<std::size_t>(place - bytes_.data());
        if (offset < scanned_)
            Restart();
        for (; scanned_ < offset; ++scanned_) {
            const char c = bytes_[scanned_];
            if (c == '\n' || (c == '\r' && (scanned_ + 1 == bytes_.size() || bytes_[scanned_ + 1] != '\n'))) {
                ++line_;
                lineStart_ = scanned_ + 1;
            }
        }
        return TFilePosition{line_, offset - lineStart_ + 1};
    }

private:
    void Restart() {
        scanned_ = bytes_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        lineStart_ = scanned_;
        line_ = 1;
    }

    std::string_view bytes_;
    std::size_t scanned_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t line_ = 1;
};

// The position of an element's "<" (its name follows it), or fallback for an element that an
// entity's expansion made.
TFilePosition PositionOf(const xml::TXmlElement& element, TPositionCounter& counter, TFilePosition fallback) {
    return counter.At(element.Name().data() - 1).value_or(fallback);
}

std::optional<std::string> SourceOf(const xml::TXmlElement& element) {
    static constexpr std::string_view kAbsent = "absent";
    std::string scratch;
    const std::string_view value = element.AttrView("Source", scratch, kAbsent);
    if (value.data() == kAbsent.data())
        return std::nullopt;
    return UnescapeText(value);
}

// Whether the element has the attribute at all, empty or not.
bool Written(const xml::TXmlElement& element, std::string_view name) {
    static constexpr std::string_view kAbsent = "absent";
    std::string scratch;
    return element.AttrView(name, scratch, kAbsent).data() != kAbsent.data();
}

TCatalogueEntry ReadEntry(const xml::TXmlElement& element, TEntrySection section, TFilePosition position) {
    TCatalogueEntry entry;
    entry.Section = section;
    if (section == TEntrySection::Strings) {
        entry.Id = element.Attr("ID");
        entry.IdWritten = Written(element, "ID");
    } else {
        entry.Form = element.Attr("Form");
        entry.Property = element.Attr("Property");
    }
    entry.RawText = element.Text();
    entry.Text = UnescapeText(entry.RawText);
    entry.Source = SourceOf(element);
    entry.NeedsReview = element.Attr("State") == "needs-review";
    entry.Position = position;
    return entry;
}

struct TPlacedEntry {
    // Where the element's name stands; an element that an entity made stands at its section's.
    const char* Place;
    TCatalogueEntry Entry;
};

// The children of one name of a section element, as entries.
void ReadSection(const xml::TXmlElement* section, std::string_view childName, TEntrySection kind,
                 bool obsolete, TPositionCounter& counter, TFilePosition fallback,
                 std::vector<TPlacedEntry>& out) {
    if (!section)
        return;
    const TFilePosition sectionPosition = PositionOf(*section, counter, fallback);
    const xml::TXmlElementList children = section->Children(childName);
    for (int i = 0; i < children.Count(); ++i) {
        const xml::TXmlElement& child = children.Item(i);
        const std::optional<TFilePosition> position = counter.At(child.Name().data() - 1);
        TCatalogueEntry entry = ReadEntry(child, kind, position.value_or(sectionPosition));
        entry.Obsolete = obsolete;
        out.push_back({position ? child.Name().data() : section->Name().data(), std::move(entry)});
    }
}

} // namespace

TCatalogue ReadCatalogueXml(std::string_view bytes) {
    xml::TXmlDocument document;
    document.LoadXml(bytes);
    TCatalogue catalogue;
    TCatalogueHeader& header = catalogue.Header;
    const xml::TXmlElement* root = document.DocumentElement();
    if (!root) {
        header.HasRoot = header.HasInfo = false;
        return catalogue;
    }
    TPositionCounter counter(document.Bytes());
    const TFilePosition rootPosition = PositionOf(*root, counter, {});
    header.HasInfo = false;
    if (const xml::TXmlElement* info = root->FirstChild("Info")) {
        header.HasInfo = true;
        header.LangIdWritten = Written(*info, "Lang_ID");
        header.VersionWritten = Written(*info, "Version");
        header.LangId = info->Attr("Lang_ID");
        header.LangName = info->Attr("Lang_Name");
        header.LangExt = info->Attr("Lang_Ext");
        header.Version = info->Attr("Version");
        header.Position = PositionOf(*info, counter, rootPosition);
    }
    std::vector<TPlacedEntry> entries;
    ReadSection(root->FirstChild("Resource_Strings"), "String", TEntrySection::Strings, false, counter,
                rootPosition, entries);
    ReadSection(root->FirstChild("RCData"), "Property", TEntrySection::Forms, false, counter, rootPosition,
                entries);
    for (TPlacedEntry& placed : entries)
        catalogue.Entries.push_back(std::move(placed.Entry));
    // Obsolete strings and form texts may stand in any order; they are kept in the file's.
    entries.clear();
    const xml::TXmlElement* obsolete = root->FirstChild("Obsolete");
    ReadSection(obsolete, "String", TEntrySection::Strings, true, counter, rootPosition, entries);
    ReadSection(obsolete, "Property", TEntrySection::Forms, true, counter, rootPosition, entries);
    std::stable_sort(entries.begin(), entries.end(), [](const TPlacedEntry& a, const TPlacedEntry& b) {
        return std::less<>()(a.Place, b.Place);
    });
    for (TPlacedEntry& placed : entries)
        catalogue.Entries.push_back(std::move(placed.Entry));
    return catalogue;
}

TCatalogue ReadCatalogue(const std::string& fileName) {
    const rtl::TByteBuffer file = rtl::ReadWholeFile(fileName);
    return ReadCatalogueXml(std::string_view(file.data(), file.size()));
}

TCatalogue ReadLanguageFile(const std::string& fileName, std::string_view bytes) {
    try {
        return ReadCatalogueXml(bytes);
    } catch (const EXmlSyntaxError& e) {
        throw Exception(fileName + ":" + std::to_string(e.Line()) + ":" + std::to_string(e.Column()) +
                        ": error: " + e.Message());
    }
}

TCatalogue ReadLanguageFile(const std::string& fileName) {
    const rtl::TByteBuffer file = rtl::ReadWholeFile(fileName);
    return ReadLanguageFile(fileName, std::string_view(file.data(), file.size()));
}

namespace {

void AppendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// A byte as XML needs it written: the markup characters (and in an attribute the quote) as
// references, any other byte as it is.
void AppendXmlEscaped(std::string& out, char c, bool attribute) {
    if (c == '&')
        out += "&amp;";
    else if (c == '<')
        out += "&lt;";
    else if (c == '>')
        out += "&gt;";
    else if (c == '"' && attribute)
        out += "&quot;";
    else
        out += c;
}

// A text %-escaped for the loader and then escaped for XML: what the program reads back from it is
// the text's bytes exactly, and the file stays well-formed UTF-8 whatever they are.
std::string EscapeText(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c >= 0x80 ? rtl::Utf8SequenceLength(text, i) : 1;
        if (c >= 0x80 && length > 0)
            out.append(text.substr(i, length));
        else if (c >= 0x80 || c < 0x20 || c == 0x7F)
            AppendHexEscape(out, c);
        else if (c == '%')
            out += "%%";
        else
            AppendXmlEscaped(out, static_cast<char>(c), attribute);
        i += std::max<std::size_t>(length, 1);
    }
    // The reader drops a text made only of blanks; one escaped blank makes it a text.
    if (!attribute && !out.empty() && out.find_first_not_of(' ') == std::string::npos)
        out.replace(0, 1, "%20");
    return out;
}

// An attribute value that the loader takes as it stands (no %-escapes).
std::string EscapeAttribute(std::string_view value) {
    std::string out;
    for (char c : value)
        AppendXmlEscaped(out, c, true);
    return out;
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view escapedValue) {
    out += ' ';
    out += name;
    out += "=\"";
    out += escapedValue;
    out += '"';
}

void AppendEntry(std::string& out, const TCatalogueEntry& entry, std::string_view indent) {
    const std::string_view element = entry.Section == TEntrySection::Strings ? "String" : "Property";
    out += indent;
    out += '<';
    out += element;
    if (entry.Section == TEntrySection::Strings) {
        AppendAttribute(out, "ID", EscapeAttribute(entry.Id));
    } else {
        AppendAttribute(out, "Form", EscapeAttribute(entry.Form));
        AppendAttribute(out, "Property", EscapeAttribute(entry.Property));
    }
    if (entry.Source)
        AppendAttribute(out, "Source", EscapeText(*entry.Source, true));
    if (entry.NeedsReview)
        AppendAttribute(out, "State", "needs-review");
    out += '>';
    out += EscapeText(entry.Text, false);
    out += "</";
    out += element;
    out += ">\n";
}

// One section element holding the entries that keep, or none when there are none and it may be
// left out.
void AppendSection(std::string& out, std::string_view name, const TCatalogue& catalogue, bool always,
                   const std::function<bool(const TCatalogueEntry&)>& keep) {
    std::string body;
    for (const TCatalogueEntry& entry : catalogue.Entries)
        if (keep(entry))
            AppendEntry(body, entry, "    ");
    if (body.empty() && !always)
        return;
    out += "  <";
    out += name;
    if (body.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n" + body + "  </";
    out += name;
    out += ">\n";
}

} // namespace

std::string WriteCatalogueXml(const TCatalogue& catalogue) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language>\n  <Info";
    const TCatalogueHeader& header = catalogue.Header;
    // An attribute left out reads back as the empty value it was.
    for (const auto& [name, value] :
         {std::pair<std::string_view, const std::string&>{"Lang_ID", header.LangId},
          {"Lang_Name", header.LangName},
          {"Lang_Ext", header.LangExt},
          {"Version", header.Version}})
        if (!value.empty())
            AppendAttribute(out, name, EscapeAttribute(value));
    out += "/>\n";
    AppendSection(out, "Resource_Strings", catalogue, true, [](const TCatalogueEntry& entry) {
        return !entry.Obsolete && entry.Section == TEntrySection::Strings;
    });
    AppendSection(out, "RCData", catalogue, true, [](const TCatalogueEntry& entry) {
        return !entry.Obsolete && entry.Section == TEntrySection::Forms;
    });
    AppendSection(out, "Obsolete", catalogue, false,
                  [](const TCatalogueEntry& entry) { return entry.Obsolete; });
    return out + "</Language>\n";
}

void WriteCatalogue(const std::string& fileName, const TCatalogue& catalogue) {
    const std::string xml = WriteCatalogueXml(catalogue);
    TFileStream(fileName, os::FileMode::Create)
        .WriteBuffer(xml.data(), static_cast<std::int64_t>(xml.size()));
}
