#include "reports/cabrillo_header.h"

#include "engine/settings.h"
#include "resources/resource_ids.h"

SoapBoxStored ToStored(const SoapBoxDisplay& display) {
    return {ReplaceAll(ReplaceAll(display.text, "\r", "<CR>"), "\n", "<LF>")};
}

SoapBoxDisplay ToDisplay(const SoapBoxStored& stored) {
    return {ReplaceAll(ReplaceAll(stored.text, "<CR>", "\r"), "<LF>", "\n")};
}

SoapBoxFile ToFile(const SoapBoxStored& stored) {
    // Each line break (CR LF, or CR or LF alone) one: no two lines run together.
    const Text breaks = ReplaceAll(ReplaceAll(stored.text, "<CR><LF>", "<CR>"), "<LF>", "<CR>");
    return {ReplaceAll(breaks, "<CR>", "\r\nSOAPBOX: ")};
}

// ---- The fields -----------------------------------------------------------------

namespace {
using H = CabrilloHeader;
using S = CabrilloField::Start;
constexpr auto kEdit = CabrilloField::Control::Edit;
constexpr auto kList = CabrilloField::Control::List;
}  // namespace

// The settings are written in this order (a new settings file lists the keys
// so). The claimed score is shown only: the summary supplies the file's.
const CabrilloField kCabrilloFields[18] = {
    // member                  start            fixed value      back   soapbox setting               tag
    {&H::operators,            S::StoredOrCall, nullptr,         true,  false, &kOperatorsSetting,          "OPERATORS",
     IDC_CABRILLO_OPERATORS, kEdit},
    {&H::name,                 S::Stored,       nullptr,         true,  false, &kNameSetting,               "NAME",
     IDC_CABRILLO_NAME, kEdit},
    {&H::address,              S::Stored,       nullptr,         true,  false, &kAddressSetting,            "ADDRESS",
     IDC_CABRILLO_ADDRESS, kEdit},
    {&H::addressCity,          S::Stored,       nullptr,         true,  false, &kAddressCitySetting,       "ADDRESS-CITY",
     IDC_CABRILLO_ADDRESS_CITY, kEdit},
    {&H::addressPostalCode,    S::Stored,       nullptr,         true,  false, &kAddressPostalCodeSetting, "ADDRESS-POSTALCODE",
     IDC_CABRILLO_ADDRESS_POSTALCODE, kEdit},
    {&H::addressCountry,       S::Stored,       nullptr,         true,  false, &kAddressCountrySetting,    "ADDRESS-COUNTRY",
     IDC_CABRILLO_ADDRESS_COUNTRY, kEdit},
    {&H::claimed,              S::Stored,       nullptr,         false, false, &kClaimedSetting,            nullptr,
     IDC_CABRILLO_CLAIMED, kEdit},
    {&H::categoryOperator,     S::Fixed,        "SINGLE-OP",     true,  false, &kCategorySetting,           "CATEGORY-OPERATOR",
     IDC_CABRILLO_CATEGORY_OPERATOR, kList},
    // Stored, never read back: the overlay stays as last confirmed.
    {&H::categoryOverlay,      S::LastConfirmed, nullptr,        true,  false, &kCategoryOverlaySetting,   nullptr,
     IDC_CABRILLO_CATEGORY_OVERLAY, kList},
    // Stored, never read back; the file names the contest itself.
    {&H::contest,              S::Fixed,        "SARTG-WW-RTTY", true,  false, &kContestSetting,            nullptr,
     IDC_CABRILLO_CONTEST, kEdit},
    {&H::email,                S::Stored,       nullptr,         true,  false, &kEmailSetting,              "EMAIL",
     IDC_CABRILLO_EMAIL, kEdit},
    {&H::club,                 S::Stored,       nullptr,         true,  false, &kClubSetting,               "CLUB",
     IDC_CABRILLO_CLUB, kEdit},
    {&H::soapBox,              S::Stored,       nullptr,         true,  true,  &kSoapBoxSetting,            "SOAPBOX",
     IDC_CABRILLO_SOAPBOX, kEdit},
    // Not kept in the settings.
    {&H::callsign,             S::Call,         nullptr,         true,  false, nullptr,              "CALLSIGN",
     IDC_CABRILLO_CALLSIGN, kEdit},
    {&H::categoryMode,         S::Fixed,        "RTTY",          true,  false, nullptr,              nullptr,
     IDC_CABRILLO_CATEGORY_MODE, kEdit},
    {&H::categoryBand,         S::Fixed,        "ALL",           true,  false, nullptr,              "CATEGORY-BAND",
     IDC_CABRILLO_CATEGORY_BAND, kList},
    {&H::categoryPower,        S::Fixed,        "HIGH",          true,  false, nullptr,              "CATEGORY-POWER",
     IDC_CABRILLO_CATEGORY_POWER, kList},
    {&H::categoryTransmitter,  S::Fixed,        "ONE",           true,  false, nullptr,              "CATEGORY-TRANSMITTER",
     IDC_CABRILLO_CATEGORY_TRANSMITTER, kList},
};

const CabrilloField& CabrilloFieldOf(Text CabrilloHeader::*member) {
    for (const CabrilloField& field : kCabrilloFields)
        if (field.member == member) return field;
    return kCabrilloFields[0];  // every member has its row (the table's test)
}
