// Printing a field view and its print preview: every page of the printout, as the show's print
// mode counts them, painted by the view on a printing context of the page's size.
#pragma once

class QPrinter;
class QWidget;

namespace ko {

class CKoView;

// Prints pages first..last (from 1; clamped to the printout's pages) on the printer; false when
// the printer cannot be painted on. Printing by steps or pictures leaves the show at the last
// printed page's step.
bool PrintFieldView(CKoView& view, QPrinter& printer, int first, int last);
// Every page of the printout, or the range the printer was set to print.
bool PrintFieldView(CKoView& view, QPrinter& printer);

// The print preview of the printout in a modal dialog.
void PreviewFieldView(CKoView& view, QWidget* parent);

}  // namespace ko
