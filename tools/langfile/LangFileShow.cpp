/*
 * Renders a loaded localizer as a readable listing or as one JSON object: its header, its resource
 * strings, then each form's properties. Both functions walk the same lists in the same order. Wide
 * strings (the language name and string texts) go through WideToUtf8 and ANSI ones through
 * AnsiToUtf8. Every text passes through ListingText or JsonString before it is appended.
 */
#include "LangFileShow.h"

#include "TextOutput.h"

std::string FormatAsText(const TsxLocalizer& localizer) {
    std::string out;
    out += "Version:   " + std::to_string(localizer.Version()) + "\n";
    out += "Lang_ID:   " + std::to_string(localizer.LangID()) + "\n";
    out += "Lang_Name: " + ListingText(rtl::WideToUtf8(localizer.LangName())) + "\n";
    out += "Lang_Ext:  " + ListingText(AnsiToUtf8(localizer.LangExt())) + "\n";
    const TsxResourceStringsList& strings = localizer.ResourceStrings();
    out += "Resource strings: " + std::to_string(strings.Count()) + "\n";
    for (int i = 0; i < strings.Count(); ++i) {
        const TsxResourceStringsItem* s = strings.Items(i);
        out += "  " + std::to_string(s->Identifier) + "\t" + ListingText(rtl::WideToUtf8(s->Text())) + "\n";
    }
    const TsxRCDataFormList& forms = localizer.Forms();
    out += "Forms: " + std::to_string(forms.Count()) + "\n";
    // Each form line shows its name and property count, e.g. "  Main: 3". Its properties follow,
    // indented four spaces, with the path and value separated by a tab.
    for (int f = 0; f < forms.Count(); ++f) {
        const TsxRCDataFormItem* form = forms.Items(f);
        const TsxRCDataProperyList& props = form->Properties();
        out += "  " + ListingText(AnsiToUtf8(form->FormName)) + ": " + std::to_string(props.Count()) + "\n";
        for (int p = 0; p < props.Count(); ++p)
            out += "    " + ListingText(AnsiToUtf8(props.Items(p)->PropPath())) + "\t" +
                   ListingText(AnsiToUtf8(props.Items(p)->Value())) + "\n";
    }
    return out;
}

std::string FormatAsJson(const TsxLocalizer& localizer) {
    std::string out = "{\"version\":" + std::to_string(localizer.Version()) +
                      ", \"lang_id\":" + std::to_string(localizer.LangID()) +
                      ", \"lang_name\":" + JsonString(rtl::WideToUtf8(localizer.LangName())) +
                      ", \"lang_ext\":" + JsonString(AnsiToUtf8(localizer.LangExt())) + ",\n \"strings\":[";
    // The separator starts without a comma and becomes ",\n  " after the first element, so no
    // comma comes before the first element or after the last. An empty list gives "[]".
    const char* separator = "\n  ";
    const TsxResourceStringsList& strings = localizer.ResourceStrings();
    for (int i = 0; i < strings.Count(); ++i) {
        const TsxResourceStringsItem* s = strings.Items(i);
        out += separator;
        out += "{\"id\":" + std::to_string(s->Identifier) +
               ", \"text\":" + JsonString(rtl::WideToUtf8(s->Text())) + "}";
        separator = ",\n  ";
    }
    out += "],\n \"properties\":[";
    separator = "\n  ";
    const TsxRCDataFormList& forms = localizer.Forms();
    // Unlike the text listing, the JSON output flattens forms: each property becomes one element
    // that names its form, so a form with no properties leaves no trace.
    for (int f = 0; f < forms.Count(); ++f) {
        const TsxRCDataFormItem* form = forms.Items(f);
        for (int p = 0; p < form->Properties().Count(); ++p) {
            const TsxRCDataProperyItem* prop = form->Properties().Items(p);
            out += separator;
            out += "{\"form\":" + JsonString(AnsiToUtf8(form->FormName)) +
                   ", \"path\":" + JsonString(AnsiToUtf8(prop->PropPath())) +
                   ", \"text\":" + JsonString(AnsiToUtf8(prop->Value())) + "}";
            separator = ",\n  ";
        }
    }
    out += "]}\n";
    return out;
}
