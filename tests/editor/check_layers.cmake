# The editor's layers include downward only: a file may include headers of
# its own layer and of the layers below it, never of one above. The two
# bottom layers hold no kit views: of the kit they may include only its
# palette data and its helper-program runner.
# Run as: cmake -DEDITOR_DIR=<editor folder> -P check_layers.cmake
set(layers settings session windows dialogs exchange messages shell)
set(failures "")

list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(level RANGE ${last})
  list(GET layers ${level} layer)
  file(GLOB files ${EDITOR_DIR}/${layer}/*.h ${EDITOR_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+/" top "${header}")
      string(REPLACE "/" "" top "${top}")
      list(FIND layers "${top}" at)
      file(RELATIVE_PATH shown ${EDITOR_DIR} ${file})
      if(at GREATER level)
        list(APPEND failures "${shown} (${layer}) includes ${header} (${top}, a layer above)")
      endif()
      if(level LESS 2 AND top STREQUAL "kit" AND NOT header STREQUAL "kit/palette.h"
         AND NOT header STREQUAL "kit/child_process.h")
        list(APPEND failures "${shown} (${layer}) includes ${header}: no kit views below the windows")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Editor layers include downward only.")
