# The layer check on small trees written here, one per case: what it keeps and what it reports.
#
#   cmake -DKO_WORK_DIR=<scratch folder> -P cmake/tests/check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(checker "${CMAKE_CURRENT_LIST_DIR}/../CheckLayers.cmake" ABSOLUTE)
if(NOT KO_WORK_DIR)
  message(FATAL_ERROR "KO_WORK_DIR is not set")
endif()
set(failed FALSE)

# layer_case(<name> <expected> <path> <content> [<path> <content>]...)
# Write "@semicolon@" for a semicolon in <content>.
# <expected> is "kept" (the check passes) or a pattern its report must match (the check fails).
function(layer_case name expected)
  set(dir "${KO_WORK_DIR}/layer-cases/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args path content)
    string(REPLACE "@semicolon@" ";" content "${content}")  # a list cannot carry one
    file(WRITE "${dir}/${path}" "${content}\n")
  endwhile()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DKO_SOURCE_DIR=${dir} -P "${checker}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "kept")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${name}: expected the layers kept, the check said:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    message(SEND_ERROR "${name}: expected a report matching '${expected}', the check passed")
  elseif(NOT out MATCHES "${expected}")
    message(SEND_ERROR "${name}: the report does not match '${expected}':\n${out}")
  endif()
endfunction()

set(view "#pragma once")

# Qt headers, in every spelling, only where Qt belongs.
layer_case(qt-in-the-model "model/a.h:2: Qt header <QWidget> in model/, which is Qt-free"
  model/a.h "#pragma once\n#include <QWidget>")
layer_case(qt-module-path-in-midi "midi/m.cpp:1: Qt header <QtCore/QString>"
  midi/m.cpp "#include <QtCore/QString>")
layer_case(qt-lower-case-header-in-a-list-view-core "listviews/card.h:1: Qt header <qglobal.h>"
  listviews/card.h "#include <qglobal.h>")
layer_case(qt-in-a-core-test "fieldview/tests/t.cpp:1: Qt header <QTest>"
  fieldview/tests/t.cpp "#include <QTest>")
layer_case(qt-in-the-installer-library "pm/pmutil/z.cpp:1: Qt header"
  pm/pmutil/z.cpp "#include <QFile>")
layer_case(qt-in-the-install-plan "setup/plan.cpp:1: Qt header"
  setup/plan.cpp "#include <QDir>")
layer_case(qt-in-the-base "platform/base/p.h:1: Qt header <qpa/qplatformtheme.h>"
  platform/base/p.h "#include <qpa/qplatformtheme.h>")
layer_case(qt-in-the-widgets-and-the-window kept
  fieldview/v.h "${view}"
  fieldview/qt/w.h "#include <QWidget>\n#include \"fieldview/v.h\""
  dialogs/qt/d.cpp "#include <QDialog>"
  listviews/qt/l.cpp "#include <QtWidgets/QScrollArea>"
  setup/qt/wizard.cpp "#include <QWizard>"
  platform/qt/q.cpp "#include <QPainter>"
  app/main.cpp "#include <QApplication>\n#include \"fieldview/qt/w.h\"")
layer_case(an-include-in-a-block-comment-does-not-count kept
  model/a.h "/* once\n#include <QWidget>\n*/\n#include <vector> /* none */")
layer_case(line-numbers-count-lines-with-semicolons "model/a.cpp:3: Qt header"
  model/a.cpp "int a@semicolon@ int b@semicolon@\n[[maybe_unused]] int c = 0@semicolon@\n#include <QPoint>")

# Includes between layers.
layer_case(the-model-includes-the-field-view "model/a.h:1: model/ may not include fieldview/v.h"
  fieldview/v.h "${view}"
  model/a.h "#include \"fieldview/v.h\"")
layer_case(midi-includes-the-model "midi/m.cpp:1: midi/ may not include model/d.h"
  model/d.h "${view}"
  midi/m.cpp "#include <model/d.h>")
layer_case(a-relative-include-is-resolved "model/a.cpp:1: model/ may not include app/x.h"
  app/x.h "${view}"
  model/a.cpp "#include \"../app/x.h\"")
layer_case(the-field-view-core-includes-its-widgets "fieldview/v.cpp:1: fieldview/ may not include fieldview/qt/w.h"
  fieldview/qt/w.h "${view}"
  fieldview/v.cpp "#include \"qt/w.h\"")
layer_case(the-window-layer-includes-the-program "platform/qt/q.cpp:1: platform/qt/ may not include app/f.h"
  app/f.h "${view}"
  platform/qt/q.cpp "#include \"app/f.h\"")
layer_case(a-list-view-includes-the-field-view "listviews/l.cpp:1: listviews/ may not include fieldview/v.h"
  fieldview/v.h "${view}"
  listviews/l.cpp "#include \"fieldview/v.h\"")
layer_case(a-folder-in-no-layer "model/a.cpp:1: stuff/x.h is in no layer"
  stuff/x.h "${view}"
  model/a.cpp "#include \"stuff/x.h\"")
layer_case(the-fuzz-inputs-only-from-tests "midi/m.cpp:1: midi/ may not include fuzz/in.h"
  fuzz/in.h "${view}"
  midi/tests/t.cpp "#include \"fuzz/in.h\""
  midi/m.cpp "#include \"fuzz/in.h\"")
layer_case(a-test-keeps-its-folders-layer "midi/tests/t.cpp:2: midi/ may not include model/d.h"
  model/d.h "${view}"
  fuzz/in.h "${view}"
  midi/tests/t.cpp "#include \"fuzz/in.h\"\n#include \"model/d.h\"")
layer_case(uses-down-the-layers-and-system-headers kept
  platform/base/b.h "${view}"
  model/d.h "#include \"platform/base/b.h\"\n#include <sys/stat.h>"
  model/d.cpp "#include \"d.h\""
  dialogs/dlg.h "#include \"model/d.h\""
  midi/m.h "#include \"platform/base/b.h\""
  fieldview/v.h "#include \"dialogs/dlg.h\"\n#include \"midi/m.h\""
  fieldview/commands/edit.cpp "#include \"fieldview/v.h\"\n#include \"../v.h\""
  listviews/l.h "#include \"dialogs/dlg.h\""
  platform/qt/q.h "#include \"fieldview/v.h\"\n#include \"listviews/l.h\""
  fieldview/qt/w.h "#include \"platform/qt/q.h\""
  app/a.cpp "#include \"platform/qt/q.h\"\n#include \"fieldview/qt/w.h\""
  pm/pmutil/z.h "#include \"platform/base/b.h\"\n#include <zlib.h>"
  setup/plan.h "#include \"pm/pmutil/z.h\""
  tools/t.cpp "#include \"model/d.h\"\n#include \"midi/m.h\""
  bench/b.cpp "#include \"fieldview/v.h\""
  fuzz/f.cpp "#include \"model/d.h\"")
layer_case(a-tree-without-those-folders kept
  README.md "no code yet")
