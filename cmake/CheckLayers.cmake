# Checks the layers of the source tree: the Qt-free layers include no Qt header, and no folder
# includes a folder it may not use (see the layer table below, after the architecture's).
#
#   cmake -DKO_SOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
#
# Prints one line per offending include ("<file>:<line>: ...") and fails when there is any.
# Folders that do not exist yet are skipped; once they exist they are checked.
cmake_minimum_required(VERSION 3.25)

if(NOT KO_SOURCE_DIR)
  get_filename_component(KO_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# The layers, each a folder of the tree (the longest folder that holds a file names its layer),
# with the layers each may include. A layer may always include itself.
set(layers
  platform/base model midi dialogs dialogs/qt fieldview fieldview/qt listviews listviews/qt
  platform/qt app pm/pmutil setup setup/qt tools bench fuzz)
set(cores platform/base model midi dialogs fieldview listviews)

set(uses_platform/base "")
set(uses_model platform/base)
set(uses_midi platform/base)
set(uses_dialogs platform/base model)
set(uses_fieldview platform/base model dialogs midi)
set(uses_listviews platform/base model dialogs midi)
# The Qt side of the ports serves every core: drawing, documents and views, printing.
set(uses_platform/qt ${cores})
# A core's Qt widgets: the cores and the Qt side of the ports.
set(uses_dialogs/qt ${cores} platform/qt)
set(uses_fieldview/qt ${cores} platform/qt)
set(uses_listviews/qt ${cores} platform/qt)
# The program's window puts everything together.
set(uses_app ${cores} platform/qt dialogs/qt fieldview/qt listviews/qt)
set(uses_pm/pmutil platform/base)
set(uses_setup platform/base pm/pmutil)
set(uses_setup/qt platform/base pm/pmutil setup platform/qt)
# Developer tools, benchmarks and fuzz targets may use any layer but the program's window.
set(uses_tools ${cores} platform/qt dialogs/qt fieldview/qt listviews/qt pm/pmutil setup)
set(uses_bench ${uses_tools})
set(uses_fuzz ${uses_tools})

# Layers whose code (tests included) never includes a Qt header.
set(qt_free ${cores} pm/pmutil setup)

# Tests may also include the fuzz targets' input checks, whose seed corpora they replay.
set(test_extra_uses fuzz)

# The layer of a path relative to the tree, or "" when it is in none.
function(layer_of path out)
  set(best "")
  string(LENGTH "" bestLength)
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${layer}/" AND n GREATER bestLength)
      set(best ${layer})
      set(bestLength ${n})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# A header name of Qt: <QWidget>, <QtCore/QString>, <qglobal.h>, <qpa/qplatformtheme.h>.
function(is_qt_header name out)
  if(name MATCHES "^Q[A-Za-z0-9_]*(/|$)" OR name MATCHES "^qpa/" OR
     name MATCHES "^q[a-z0-9_]+\\.h$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
set(checked 0)
foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY "${KO_SOURCE_DIR}/${layer}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${KO_SOURCE_DIR}" LIST_DIRECTORIES false
    "${KO_SOURCE_DIR}/${layer}/*.h" "${KO_SOURCE_DIR}/${layer}/*.hpp"
    "${KO_SOURCE_DIR}/${layer}/*.hh" "${KO_SOURCE_DIR}/${layer}/*.inc"
    "${KO_SOURCE_DIR}/${layer}/*.c" "${KO_SOURCE_DIR}/${layer}/*.cc"
    "${KO_SOURCE_DIR}/${layer}/*.cpp" "${KO_SOURCE_DIR}/${layer}/*.cxx")
  foreach(file IN LISTS files)
    layer_of("${file}" own)
    if(NOT own STREQUAL layer)
      continue()  # a deeper layer's file: checked with that layer
    endif()
    math(EXPR checked "${checked} + 1")
    set(allowed ${layer} ${uses_${layer}})
    if(file MATCHES "(^|/)tests/")
      list(APPEND allowed ${test_extra_uses})
    endif()
    list(FIND qt_free ${layer} qtFreeIndex)
    get_filename_component(folder "${file}" DIRECTORY)

    # The file's lines as a list; semicolons and brackets are masked so that they do not split
    # or join the list's items.
    file(READ "${KO_SOURCE_DIR}/${file}" text)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(inComment FALSE)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # Block comments: an include inside one does not count.
      if(inComment)
        if(line MATCHES "\\*/(.*)$")
          set(line "${CMAKE_MATCH_1}")
          set(inComment FALSE)
        else()
          continue()
        endif()
      endif()
      if(line MATCHES "^[ \t]*/\\*" AND NOT line MATCHES "\\*/")
        set(inComment TRUE)
        continue()
      endif()
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(quote "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")

      is_qt_header("${name}" qt)
      if(qt)
        if(qtFreeIndex GREATER -1)
          string(APPEND problems "${file}:${number}: Qt header <${name}> in ${layer}/, which is Qt-free\n")
        endif()
        continue()
      endif()

      # A header of the tree: beside the file (quoted includes only), else from the tree's top.
      set(target "")
      if(quote STREQUAL "\"" AND EXISTS "${KO_SOURCE_DIR}/${folder}/${name}"
         AND NOT IS_DIRECTORY "${KO_SOURCE_DIR}/${folder}/${name}")
        cmake_path(SET target NORMALIZE "${folder}/${name}")
      elseif(EXISTS "${KO_SOURCE_DIR}/${name}" AND NOT IS_DIRECTORY "${KO_SOURCE_DIR}/${name}")
        cmake_path(SET target NORMALIZE "${name}")
      endif()
      if(target STREQUAL "")
        continue()  # a system or library header
      endif()
      layer_of("${target}" used)
      if(used STREQUAL "")
        string(APPEND problems "${file}:${number}: ${target} is in no layer (add its folder to cmake/CheckLayers.cmake)\n")
        continue()
      endif()
      list(FIND allowed ${used} allowedIndex)
      if(allowedIndex EQUAL -1)
        string(APPEND problems "${file}:${number}: ${layer}/ may not include ${target} (${used}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(NOT problems STREQUAL "")
  message("${problems}")
  message(FATAL_ERROR "The layers are crossed: see above")
endif()
message(STATUS "Layers kept: ${checked} files checked")
