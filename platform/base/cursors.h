// Mouse cursors as the model and the view cores name them; the Qt side maps each id to a cursor.
// The program's own cursors keep their resource numbers, the system's cursors the platform's ids.
#pragma once

namespace ko {

enum CursorId : int {
    kCursorOrder = 106,         // the order-people tool
    kCursorPeopleSelect = 107,  // the people selection tool
    kCursorRotate = 116,        // the rotate tool
    kCursorHandle = 126,        // over a formation's resize or vertex handle
    kCursorSkew = 128,          // the skew tool
    kCursorArrow = 32512,       // the system's arrow
    kCursorWait = 32514,        // the system's hourglass
    kCursorCross = 32515,       // the system's cross hair
};

}  // namespace ko
