// Placeholder body of the people's properties dialog; it is replaced by its real implementation
// (remove the body here when you add it).
#include "model/person.h"

namespace ko {

BOOL CPerson::OnEditProperties(IFieldView*) { return FALSE; }

}  // namespace ko
