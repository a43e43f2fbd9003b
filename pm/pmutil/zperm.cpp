/*
 * Turns permission keywords into file and folder modes for ZWinSecAttrs.
 */
#include "pm/pmutil/zperm.h"

#include <cstring>
#include <initializer_list>

#include "pm/pmutil/zos.h"

// Null, and any text but *PUBLIC*, *PRIVATE* or *NULL*, keeps the defaults 0644 and 0755; *NULL*
// keeps them too and sets useDefault_.
ZPermission::ZPermission(const char* permission) {
    if (!permission) return;
    if (std::strcmp(permission, "*PUBLIC*") == 0) {
        fileMode_ = 0664;
        dirMode_ = 0775;
    } else if (std::strcmp(permission, "*PRIVATE*") == 0) {
        fileMode_ = 0600;
        dirMode_ = 0700;
    } else if (std::strcmp(permission, "*NULL*") == 0) {
        useDefault_ = true;
    }
}

bool ZPermission::IsKeyword(const char* permission) {
    if (!permission) return false;
    for (const char* keyword : {"*PUBLIC*", "*PROTECTED*", "*PRIVATE*", "*NULL*"}) {
        if (std::strcmp(permission, keyword) == 0) return true;
    }
    return false;
}

ZWinSecAttrs::ZWinSecAttrs(const char* permission, const ZUser* user) : modes_(permission) {
    // Built only for its check, which throws for another user, and released at once.
    ZImpersonate impersonate(user);
}
