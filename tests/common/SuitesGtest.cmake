# One ctest test per test suite (ten tests at most) rather than per test: a test program starts in a
# tenth of a second, half a second under the sanitizers, and most tests take less. A parameterised
# suite (its name holds a "/") keeps one ctest test per test, so that its cases run side by side.
#
#   quilmo_suites_gtest(<target> PREFIX <prefix> ENVIRONMENT <var=value> LABELS <labels>...)
#
# The list is read from the program when ctest runs, as gtest_discover_tests' PRE_TEST mode does.

set(_QUILMO_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(quilmo_suites_gtest target)
  cmake_parse_arguments(_s "" "PREFIX;ENVIRONMENT" "LABELS" ${ARGN})
  set(_base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  string(CONCAT _contenu
    "set(_exe [==[$<TARGET_FILE:${target}>]==])\n"
    "set(_liste [==[${_base}_tests.cmake]==])\n"
    "if(EXISTS \"\${_exe}\")\n"
    "  if(NOT EXISTS \"\${_liste}\" OR NOT \"\${_liste}\" IS_NEWER_THAN \"\${_exe}\"\n"
    "     OR NOT \"\${_liste}\" IS_NEWER_THAN [==[${_QUILMO_SUITES_SCRIPT}]==])\n"
    "    include([==[${_QUILMO_SUITES_SCRIPT}]==])\n"
    "    quilmo_ecrit_suites(\"\${_exe}\" [==[${_s_PREFIX}]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "                        [==[${_s_ENVIRONMENT}]==] [==[${_s_LABELS}]==] \"\${_liste}\")\n"
    "  endif()\n"
    "  include(\"\${_liste}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${_base}_include.cmake" CONTENT "${_contenu}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_base}_include.cmake")
endfunction()

# Runs when ctest reads the tests: lists the program's tests and writes the add_test lines.
function(quilmo_ecrit_suites exe prefix workdir environment labels out)
  execute_process(COMMAND "${exe}" --gtest_list_tests WORKING_DIRECTORY "${workdir}" TIMEOUT 60
                  OUTPUT_VARIABLE _sortie ERROR_VARIABLE _erreurs RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests ended with ${_rc}:\n${_erreurs}")
  endif()
  # The values of parameterised tests follow a "#" and may hold anything, a ";" among them.
  string(REGEX REPLACE "  #[^\n]*" "" _sortie "${_sortie}")
  string(REPLACE ";" "" _sortie "${_sortie}")
  string(REGEX MATCHALL "[^\n]+" _lignes "${_sortie}")
  # Groups: a suite's tests, ten at most to a group; each test of a parameterised suite alone.
  set(_groupes "")
  set(_suite "")
  set(_n 0)
  foreach(_l IN LISTS _lignes)
    if(_l MATCHES "^([^ ].*)\\.$")
      set(_suite "${CMAKE_MATCH_1}")
      set(_n 0)
      set(_lot 0)
    elseif(_l MATCHES "^  ([^ ]+)$")
      set(_test "${_suite}.${CMAKE_MATCH_1}")
      if(_suite MATCHES "/")
        list(APPEND _groupes "${_test}")
        set("_tests_${_test}" "${_test}")
      else()
        if(_n EQUAL 10)
          set(_n 0)
          math(EXPR _lot "${_lot} + 1")
        endif()
        set(_g "${_suite}")
        if(_lot GREATER 0)
          set(_g "${_suite}.${_lot}")
        endif()
        if(_n EQUAL 0)
          list(APPEND _groupes "${_g}")
        endif()
        list(APPEND "_tests_${_g}" "${_test}")
        math(EXPR _n "${_n} + 1")
      endif()
    endif()
  endforeach()
  set(_texte "")
  foreach(_g IN LISTS _groupes)
    list(LENGTH "_tests_${_g}" _k)
    list(JOIN "_tests_${_g}" ":" _filtre)
    # Without times of an earlier run, ctest starts the larger groups first. A filter that selects
    # no test would pass: it fails.
    string(APPEND _texte
      "add_test([==[${prefix}${_g}]==] [==[${exe}]==] [==[--gtest_filter=${_filtre}]==])\n"
      "set_tests_properties([==[${prefix}${_g}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
      " ENVIRONMENT [==[${environment}]==] LABELS \"${labels}\" COST ${_k}"
      " FAIL_REGULAR_EXPRESSION [==[\\[==========\\] 0 tests from]==])\n")
  endforeach()
  file(WRITE "${out}" "${_texte}")
endfunction()
