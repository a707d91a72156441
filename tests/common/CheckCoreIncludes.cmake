# Fails when a file of DIR, a folder of the headless core, includes a widget or OpenGL header, or a
# header of a folder outside the core (the UI folders, and any folder added later that is not named
# core), or a file of a core folder that belongs to the UI library. The core runs in tests and
# computations without a window; one such include is enough to make it need a display.
#   cmake -DDIR=<folder to check> -DROOT=<source tree> -DCORE=<core folders, comma-separated>
#         -DQT_HEADERS=<Qt's include folder> [-DUI_FILES=<files of core folders that belong to the UI
#         library, relative to ROOT, comma-separated>] -P CheckCoreIncludes.cmake

cmake_policy(VERSION 3.25)
if(NOT DIR OR NOT ROOT OR NOT CORE OR NOT QT_HEADERS)
  message(FATAL_ERROR "usage: cmake -DDIR=<folder> -DROOT=<source tree> -DCORE=<a,b,...> -DQT_HEADERS=<folder>"
                      " [-DUI_FILES=<a,b,...>] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
string(REPLACE "," ";" _core "${CORE}")
string(REPLACE "," ";" _ui_files "${UI_FILES}")

# Every top-level folder that is not core, including the ones added later.
file(GLOB _entries LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(_outside)
foreach(_e IN LISTS _entries)
  if(IS_DIRECTORY ${ROOT}/${_e} AND NOT _e IN_LIST _core AND NOT _e MATCHES "^\\.")
    list(APPEND _outside ${_e})
  endif()
endforeach()
list(JOIN _outside "|" _alternatives)

# The widget modules' class headers (QWidget, QLabel, qwidget.h...), read from Qt's own folders so
# that none is forgotten.
set(_qt_ui_names)
foreach(_module QtWidgets QtOpenGL QtOpenGLWidgets)
  if(NOT IS_DIRECTORY ${QT_HEADERS}/${_module})
    message(FATAL_ERROR "no ${_module} headers in ${QT_HEADERS}")
  endif()
  file(GLOB _names RELATIVE ${QT_HEADERS}/${_module} ${QT_HEADERS}/${_module}/*)
  list(APPEND _qt_ui_names ${_names})
endforeach()
# Module folders, QtGui's OpenGL classes, and the system's OpenGL, EGL and GLES headers.
set(_gl_pattern "^(QtWidgets|QtOpenGL|QtOpenGLWidgets)(/|$)|^[Qq][Oo]pen[Gg][Ll]|^(QtGui/)[Qq][Oo]pen[Gg][Ll]|^(GL|GLES[0-9]*|EGL|KHR|glad|epoxy|GLFW)/")

file(GLOB _files ${DIR}/*.h ${DIR}/*.cpp)
if(NOT _files)
  message(FATAL_ERROR "no source file in ${DIR}")
endif()

set(_faults)
set(_checked 0)
foreach(_f IN LISTS _files)
  file(RELATIVE_PATH _rel ${ROOT} ${_f})
  if(_rel IN_LIST _ui_files)
    continue()
  endif()
  math(EXPR _checked "${_checked} + 1")
  file(STRINGS ${_f} _lines REGEX "^[ \t]*#[ \t]*include")
  foreach(_l IN LISTS _lines)
    if(NOT _l MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(_header ${CMAKE_MATCH_1})
    if(_header MATCHES "^(${_alternatives})/" OR _header IN_LIST _ui_files OR _header IN_LIST _qt_ui_names
       OR _header MATCHES "${_gl_pattern}")
      cmake_path(GET _f FILENAME _name)
      list(APPEND _faults "  ${_name}: ${_l}")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "the headless core includes a widget, OpenGL or user-interface header:\n${_text}")
endif()
message(STATUS "${_checked} files include no widget, OpenGL or user-interface header")
