// The version record of the executable, kept as plain text in a section of
// its own so that `readelf -p .vantrel_version vantrel` prints it without
// running the program. One entry per string: "Key=Value". VANTREL_VERSION
// comes from the project's version; the product version of the string table
// is a text of its own and differs from it.

namespace {

// clang-format off
[[gnu::section(".vantrel_version"), gnu::used]]
constexpr char kVersionRecord[] =
    // Fixed part.
    "FixedFileVersion=" VANTREL_VERSION "\0"
    "FixedProductVersion=" VANTREL_VERSION "\0"
    "FileFlags=debug\0"
    "FileOS=Windows, 32-bit\0"
    "FileType=application\0"
    "Language=1049\0"
    "Translation=0409 04E4\0"
    // String table 040904E4 (US English, code page 1252).
    "CompanyName=The Vantrel authors\0"
    "FileDescription=Vantrel\0"
    "FileVersion=" VANTREL_VERSION "\0"
    "InternalName=Vantrel\0"
    "LegalCopyright=Copyright the Vantrel authors\0"
    "LegalTrademarks=Vantrel\0"
    "OriginalFilename=Vantrel\0"
    "ProductName=Vantrel\0"
    "ProductVersion=2.2.2.0.\0"
    "Comments=";
// clang-format on

} // namespace
