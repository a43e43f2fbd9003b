#include "model/tool_kind.h"

namespace ko {

int g_currentTool = toolFormationSelect;

}  // namespace ko
