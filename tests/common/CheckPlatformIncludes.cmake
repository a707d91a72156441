# Fails when a file of DIR includes a header from another top-level folder of ROOT than platform/:
# platform/ is the ground floor, every other folder may build on it, never the other way round.
#   cmake -DDIR=<folder to check> -DROOT=<source tree> -P CheckPlatformIncludes.cmake

if(NOT DIR OR NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DDIR=<folder> -DROOT=<source tree> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# Every folder of the source tree is above platform/, including the ones added later.
file(GLOB _entries LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*)
set(_above)
foreach(_e IN LISTS _entries)
  if(IS_DIRECTORY ${ROOT}/${_e} AND NOT _e STREQUAL "platform" AND NOT _e MATCHES "^\\.")
    list(APPEND _above ${_e})
  endif()
endforeach()
list(JOIN _above "|" _alternatives)

file(GLOB _files ${DIR}/*.h ${DIR}/*.cpp)
if(NOT _files)
  message(FATAL_ERROR "no source file in ${DIR}")
endif()

set(_faults)
foreach(_f IN LISTS _files)
  file(STRINGS ${_f} _lines REGEX "^[ \t]*#[ \t]*include")
  foreach(_l IN LISTS _lines)
    if(_l MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<](${_alternatives})/")
      cmake_path(GET _f FILENAME _name)
      list(APPEND _faults "  ${_name}: ${_l}")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "platform/ includes from the folders above it:\n${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files include nothing above platform/")
