/*
 * Finds the process manifest among a PE file's resources and reports UTF-8 only when its assembly,
 * application, windowsSettings and activeCodePage chain names it. Every other outcome, including a
 * parse failure, gives no value.
 */
#include "ProgramManifest.h"

#include "PeResources.h"
#include "RtlStrings.h"
#include "XmlDocument.h"

namespace {

constexpr std::uint16_t kManifestType = 24;   // RT_MANIFEST
constexpr std::uint16_t kProcessManifest = 1; // the one the system reads when it creates the process
// The Windows code page number of UTF-8.
constexpr unsigned kUtf8CodePage = 65001;

} // namespace

std::optional<unsigned> DeclaredCodePage(const TPeFile& program) {
    // The first resource with type 24 and number 1, in any language, decides the result; the loop
    // returns on it.
    for (const TPeResource& resource : program.Resources()) {
        if (resource.Type.IsName || resource.Type.Id != kManifestType || resource.Name.IsName ||
            resource.Name.Id != kProcessManifest)
            continue;
        xml::TXmlDocument manifest;
        try {
            manifest.LoadXml(resource.Data);
        } catch (const Exception&) {
            return std::nullopt;
        }
        const xml::TXmlElement* at = manifest.DocumentElement();
        if (at == nullptr || at->Name() != "assembly")
            return std::nullopt;
        // Each step takes the first child of that name, so an activeCodePage under a later
        // windowsSettings is not seen.
        for (const char* name : {"application", "windowsSettings", "activeCodePage"})
            if (at = at->FirstChild(name); at == nullptr)
                return std::nullopt;
        // The value is compared without case after trimming, so " utf-8 " counts.
        if (rtl::SameText(rtl::Trim(at->Text()), "UTF-8"))
            return kUtf8CodePage;
        return std::nullopt;
    }
    return std::nullopt;
}
