// The Help menu's commands of the field view: the help's index, the maker's web site and the
// referral message.
#include <string>

#include "fieldview/koview.h"
#include "model/document.h"
#include "platform/base/ports.h"

namespace ko {

namespace {

constexpr const char* kReferralCaption = "Referral Rebate Program";
constexpr const char* kReferralText =
    "Tell another band director about Korvell!\n\n"
    "When a program you referred buys its own copy of Korvell, Vendrix sends you a rebate on "
    "your next upgrade. Ask Vendrix for the details of the referral rebate programme.";

}  // namespace

void CKoView::RegisterHelpCommands() {
    OnCommand(ID_HELP_KORVELL, [this] { OnHelp(); });
    OnCommand(ID_HELP_WEB_SITE, [this] { OnWebSite(); });
    OnCommand(ID_HELP_REFERRAL_REBATE, [this] { OnReferralRebate(); });
}

void CKoView::OnHelp() {
    if (m_pDocument)
        m_pDocument->ShowHelpIndex();
    else
        Help().ShowContents();
}

void CKoView::OnWebSite() {
    IDesktopPort& desktop = Desktop();
    // Only a web address, and only to the desktop's browser: a setting that names anything
    // else (a file, a program, another scheme) opens nothing.
    const std::string address = desktop.WebSiteAddress();
    if (IsWebAddress(address)) desktop.OpenUrl(address);
}

void CKoView::OnReferralRebate() {
    ShowMessage(kReferralText, kIconInformation, kButtonsOk, kReferralCaption);
}

}  // namespace ko
