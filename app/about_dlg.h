// The About box: "About Korvell", the program's icon, "Version 1.6" and the product's
// description with the maker's notice and web address.
#pragma once

#include <QDialog>

namespace ko {

// The maker's notice and web address, settings of the build.
#ifndef KO_MAKER_NOTICE
#define KO_MAKER_NOTICE "Copyright \xA9 Vendrix Software"
#endif
#ifndef KO_MAKER_WEB_ADDRESS
#define KO_MAKER_WEB_ADDRESS "www.vendrix.example"
#endif

class CKoAboutDlg : public QDialog {
public:
    explicit CKoAboutDlg(QWidget* parent = nullptr);
    // The text of the description button (Windows-1252).
    static std::string DescriptionText();
};

}  // namespace ko
