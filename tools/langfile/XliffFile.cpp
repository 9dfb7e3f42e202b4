/*
 * Writes an exchange catalogue as XLIFF 1.2 by concatenating strings, and reads it back through
 * the XML document reader. Every text written passes through Content or Attribute, which apply the
 * symbol notation and then XML escaping, and every text read passes through FromSymbols, so the
 * two directions meet at the notation. Writing is the header, one unit per entry under an id made
 * unique, then the closing tags. Reading normalises line ends before loading, checks the root, the
 * file and the body in that order, requires each header property, and collects units depth first
 * into the catalogue that Read moves out.
 */
#include "XliffFile.h"

#include "TextSymbols.h"
#include "XmlDocument.h"

#include <set>

namespace {

// These strings are written and matched again on reading; changing one makes files written before
// read differently.
constexpr std::string_view kObsoleteType = "x-obsolete";
constexpr std::string_view kOffsetContext = "x-offset";
constexpr std::string_view kPreviousVersion = "previous-version";
constexpr std::string_view kNeedsReview = "needs-review-translation";
constexpr std::string_view kTool = "langfile";
constexpr std::string_view kNoSourceNote = "no source text";

constexpr std::string_view kPropGroup = "language-file";

// ---- Writing --------------------------------------------------------------------------------------

// Text content: CR as a reference, which a parser keeps (a raw CR it turns into LF); a text made
// only of blanks starts with its first blank's symbol, since readers drop such a text.
std::string Content(std::string_view bytes) {
    // In Any mode, CR and LF stay raw here; the loop below turns the CR into a reference.
    std::string symbols = ToSymbols(bytes, TLineBreaks::Any);
    // For " \t", the space becomes U+2420 and the tab stays. An empty text stays empty, and a text
    // with any other character keeps its blanks.
    if (!symbols.empty() && symbols.find_first_not_of(" \t\r\n") == std::string::npos)
        symbols.replace(0, 1, SymbolOf(static_cast<unsigned char>(symbols[0])));
    std::string out;
    // Symbol characters pass the default branch, since every byte of their UTF-8 is 80 or above
    // and so is no markup character or CR.
    for (char c : symbols) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// An attribute value: blanks other than the space as references, which attribute-value
// normalisation leaves alone.
std::string Attribute(std::string_view bytes) {
    // Content has already escaped &, <, > and CR. Values are delimited by double quotes, so only
    // the double quote needs a further escape.
    std::string out;
    for (char c : Content(bytes)) {
        if (c == '"')
            out += "&quot;";
        else if (c == '\t')
            out += "&#9;";
        else if (c == '\n')
            out += "&#10;";
        else
            out += c;
    }
    return out;
}

std::string Element(std::string_view indent, std::string_view name, std::string_view attributes,
                    std::string_view bytes) {
    // Only the text goes through Content; the name and attributes are written as given, so callers
    // pass attributes already escaped.
    return std::string(indent) + "<" + std::string(name) + std::string(attributes) + ">" + Content(bytes) +
           "</" + std::string(name) + ">\n";
}

// An empty tag is written as "und", which is not mapped back to empty on reading.
std::string Language(const std::string& tag) {
    return tag.empty() ? "und" : tag;
}

std::string Header(const TExchangeCatalogue& catalogue) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
                      "  <file original=\"" +
                      Attribute(catalogue.Program) + "\" source-language=\"" +
                      Attribute(Language(catalogue.SourceLanguage)) + "\" target-language=\"" +
                      Attribute(Language(catalogue.TargetLanguage)) +
                      "\" datatype=\"plaintext\">\n"
                      "    <header>\n"
                      "      <prop-group name=\"" +
                      std::string(kPropGroup) + "\">\n";
    // The same table of names and member pointers drives ReadHeader, so each property written here
    // is one the reader requires.
    for (const THeaderAttribute& property : kHeaderAttributes)
        out += Element("        ", "prop", " prop-type=\"" + std::string(property.Name) + "\"",
                       catalogue.Header.*property.Member);
    return out + "      </prop-group>\n"
                 "    </header>\n"
                 "    <body>\n";
}

std::string Unit(const TExchangeEntry& unit, const std::string& id) {
    const TCatalogueEntry& entry = unit.Entry;
    const std::string key = ExchangeKey(entry);
    std::string out = "      <trans-unit id=\"" + Attribute(id) + "\" resname=\"" + Attribute(key) + "\"";
    // A translation that needs no review is what the program shows: tools call that approved.
    if (!entry.Text.empty() && !entry.NeedsReview)
        out += " approved=\"yes\"";
    if (entry.Obsolete)
        out += " restype=\"" + std::string(kObsoleteType) + "\" translate=\"no\"";
    out += " xml:space=\"preserve\">\n";
    out += Element("        ", "source", "", entry.Source.value_or(std::string()));
    const std::string state = entry.NeedsReview ? std::string(kNeedsReview) : "translated";
    // An empty text that needs review still gets a target, so the reader sees its needs-review
    // state.
    if (!entry.Text.empty() || entry.NeedsReview)
        out += Element("        ", "target", " state=\"" + state + "\"", entry.Text);
    if (unit.PreviousSource) {
        out += "        <alt-trans alttranstype=\"" + std::string(kPreviousVersion) + "\">\n";
        out += Element("          ", "source", "", *unit.PreviousSource);
        // The alternative's target repeats the current text, paired with the older source it was
        // made from.
        out += Element("          ", "target", "", entry.Text);
        out += "        </alt-trans>\n";
    }
    // A missing source is written as an empty source plus this note; the reader resets Source on
    // seeing the note, so a missing source and an empty one stay apart after reading.
    if (!entry.Source)
        out += Element("        ", "note", " from=\"" + std::string(kTool) + "\"", kNoSourceNote);
    // The offset is written in decimal and read back only when it parses as a non-negative 32-bit
    // integer.
    if (!unit.TemplateFile.empty()) {
        out += "        <context-group purpose=\"location\">\n";
        out += Element("          ", "context", " context-type=\"sourcefile\"", unit.TemplateFile);
        out += Element("          ", "context", " context-type=\"" + std::string(kOffsetContext) + "\"",
                       std::to_string(unit.Offset));
        out += "        </context-group>\n";
    }
    return out + "      </trans-unit>\n";
}

// ---- Reading --------------------------------------------------------------------------------------

// XML's end-of-line handling, which the XML reader leaves to its callers: CR LF and a lone CR are
// read as LF. A CR written as a reference is untouched.
std::string NormaliseLineEnds(std::string_view bytes) {
    // For "a\r\r\nb": the first CR is followed by CR and becomes LF, the second precedes LF and is
    // dropped, and the result is "a\n\nb". A reference "&#13;" is no raw CR, so it survives.
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            out += bytes[i];
        else if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

class TXliffReader {
public:
    // The document keeps the loaded bytes, in which Fail counts lines and columns.
    explicit TXliffReader(std::string_view bytes) { document_.LoadXml(NormaliseLineEnds(bytes)); }

    TExchangeCatalogue Read() {
        const xml::TXmlElement* root = document_.DocumentElement();
        // Fail never returns, so the dereferences below run only on elements found.
        if (root == nullptr || root->Name() != "xliff")
            Fail(root, "not an XLIFF document: the root element must be <xliff>");
        const xml::TXmlElement* file = root->FirstChild("file");
        if (file == nullptr)
            Fail(root, "the document has no <file>");
        catalogue_.Program = FromSymbols(file->Attr("original"));
        catalogue_.SourceLanguage = FromSymbols(file->Attr("source-language"));
        catalogue_.TargetLanguage = FromSymbols(file->Attr("target-language"));
        ReadHeader(*file);
        const xml::TXmlElement* body = file->FirstChild("body");
        if (body == nullptr)
            Fail(file, "the <file> has no <body>");
        ReadUnits(*body);
        return std::move(catalogue_);
    }

private:
    [[noreturn]] void Fail(const xml::TXmlElement* element, std::string_view what) const {
        std::size_t line = 1;
        std::size_t column = 1;
        const std::string_view bytes = document_.Bytes();
        if (element != nullptr && element->Name().data() > bytes.data() &&
            element->Name().data() <= bytes.data() + bytes.size()) {
            const std::string_view before(bytes.data(), element->Name().data() - 1 - bytes.data());
            const std::size_t lineStart = before.rfind('\n');
            for (char c : before)
                line += c == '\n';
            column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        }
        throw EExchangeError(line, column, what);
    }

    void ReadHeader(const xml::TXmlElement& file) {
        const xml::TXmlElement* header = file.FirstChild("header");
        const xml::TXmlElement* group = nullptr;
        if (header != nullptr) {
            const xml::TXmlElementList groups = header->Children("prop-group");
            // The first prop-group with the tool's name is taken; others, such as one added by a
            // tool, are ignored.
            for (int i = 0; i < groups.Count() && group == nullptr; ++i)
                if (groups.Item(i).Attr("name") == kPropGroup)
                    group = &groups.Item(i);
        }
        if (group == nullptr)
            Fail(header != nullptr ? header : &file, "the header has no prop-group \"" +
                                                         std::string(kPropGroup) +
                                                         "\" with the language file's header");
        const xml::TXmlElementList props = group->Children("prop");
        for (const THeaderAttribute& property : kHeaderAttributes) {
            const xml::TXmlElement* found = nullptr;
            // The first prop with the property's type is taken; props with other types are
            // ignored, and a missing one ends the read.
            for (int i = 0; i < props.Count() && found == nullptr; ++i)
                if (props.Item(i).Attr("prop-type") == property.Name)
                    found = &props.Item(i);
            if (found == nullptr)
                Fail(group, "the header has no property " + std::string(property.Name));
            catalogue_.Header.*property.Member = FromSymbols(found->Text());
        }
    }

    // The units of the body, then those of its groups, at any depth.
    void ReadUnits(const xml::TXmlElement& parent) {
        // Entries come in document order within a parent, direct units first and then each group's
        // in turn.
        const xml::TXmlElementList units = parent.Children("trans-unit");
        for (int i = 0; i < units.Count(); ++i)
            ReadUnit(units.Item(i));
        const xml::TXmlElementList groups = parent.Children("group");
        for (int i = 0; i < groups.Count(); ++i)
            ReadUnits(groups.Item(i));
    }

    void ReadUnit(const xml::TXmlElement& element) {
        TExchangeEntry unit;
        TCatalogueEntry& entry = unit.Entry;
        // A unit from another tool may name its entry by id alone.
        SetEntryKey(entry, FromSymbols(element.Attr("resname", element.Attr("id"))));
        entry.Obsolete = element.Attr("restype") == kObsoleteType;
        const xml::TXmlElement* source = element.FirstChild("source");
        if (source == nullptr)
            Fail(&element, "the trans-unit has no <source>");
        entry.Source = FromSymbols(source->Text());
        if (const xml::TXmlElement* target = element.FirstChild("target")) {
            entry.Text = FromSymbols(target->Text());
            // Any state starting "needs-review" counts, not only the one written; a missing or
            // other state means no review.
            entry.NeedsReview = target->Attr("state").starts_with("needs-review");
        }
        const xml::TXmlElementList alternatives = element.Children("alt-trans");
        // Each previous-version alternative with a source overwrites the one before, so the last
        // one wins.
        for (int i = 0; i < alternatives.Count(); ++i)
            if (alternatives.Item(i).Attr("alttranstype") == kPreviousVersion)
                if (const xml::TXmlElement* previous = alternatives.Item(i).FirstChild("source"))
                    unit.PreviousSource = FromSymbols(previous->Text());
        const xml::TXmlElementList notes = element.Children("note");
        for (int i = 0; i < notes.Count(); ++i)
            if (notes.Item(i).Attr("from") == kTool && notes.Item(i).Text() == kNoSourceNote)
                entry.Source.reset();
        ReadLocation(element, unit);
        catalogue_.Entries.push_back(std::move(unit));
    }

    static void ReadLocation(const xml::TXmlElement& element, TExchangeEntry& unit) {
        const xml::TXmlElementList groups = element.Children("context-group");
        for (int i = 0; i < groups.Count(); ++i) {
            if (groups.Item(i).Attr("purpose") != "location")
                continue;
            const xml::TXmlElementList contexts = groups.Item(i).Children("context");
            for (int k = 0; k < contexts.Count(); ++k) {
                const AnsiString type = contexts.Item(k).Attr("context-type");
                std::int32_t offset = 0;
                // A non-numeric or negative offset leaves the default, 0.
                if (type == "sourcefile")
                    unit.TemplateFile = FromSymbols(contexts.Item(k).Text());
                else if (type == kOffsetContext && rtl::TryStrToInt(contexts.Item(k).Text(), offset) &&
                         offset >= 0)
                    unit.Offset = static_cast<std::size_t>(offset);
            }
        }
    }

    xml::TXmlDocument document_;
    TExchangeCatalogue catalogue_;
};

} // namespace

std::string WriteXliff(const TExchangeCatalogue& catalogue) {
    std::string out = Header(catalogue);
    std::set<std::string> ids;
    for (const TExchangeEntry& unit : catalogue.Entries) {
        // A unit's id is unique in its file: the key, or for a key met before, the key and a number.
        const std::string key = (unit.Entry.Obsolete ? "obsolete:" : "") + ExchangeKey(unit.Entry);
        std::string id = key;
        for (int n = 2; !ids.insert(id).second; ++n)
            id = key + "#" + std::to_string(n);
        out += Unit(unit, id);
    }
    return out + "    </body>\n"
                 "  </file>\n"
                 "</xliff>\n";
}

TExchangeCatalogue ReadXliff(std::string_view bytes) {
    // The reader is a temporary because Read moves its catalogue out, so each reader is read once.
    return TXliffReader(bytes).Read();
}
