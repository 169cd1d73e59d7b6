# Helpers shared by every layer's CMakeLists.

# verevu_add_library(<name> SOURCES ... [QT] [DEPS ...])
# A static library of one source layer; every layer includes from src/.
# DEPS are the libraries of the layers below that this one uses: links go
# down the stack only (tools/check-layers checks it).
function(verevu_add_library name)
  cmake_parse_arguments(L "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${VEREVU_GENERATED_DIR})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# verevu_link_sanitizer_options(<target> [WEB_ENGINE])
# In the sanitizer build, links the runtime's options into an executable;
# WEB_ENGINE for one that shows web pages (cmake/SanitizerOptions.cpp says
# what differs). The executable exports its dlclose and __register_frame
# so that each stands for the system's in every module.
function(verevu_link_sanitizer_options target)
  cmake_parse_arguments(S "WEB_ENGINE" "" "" ${ARGN})
  if(VEREVU_SANITIZE)
    target_link_options(${target} PRIVATE LINKER:--export-dynamic-symbol=dlclose
      LINKER:--export-dynamic-symbol=__register_frame LINKER:--export-dynamic-symbol=__deregister_frame)
    if(S_WEB_ENGINE)
      target_link_libraries(${target} PRIVATE verevu_sanitizer_options_web_engine)
    else()
      target_link_libraries(${target} PRIVATE verevu_sanitizer_options)
    endif()
  endif()
endfunction()

# Every test process sets up its own environment (offscreen Qt, silent
# sound, no dialogs waiting for a user, the build's resources, a fixed time
# zone and locale) in tests/support, and the ENVIRONMENT entry a test
# executable declares is built into it too, so running a test binary by hand
# behaves as under CTest.

# verevu_add_test(<name> SOURCES ... [QT] [WEB_ENGINE] [LIBS ...] [ENVIRONMENT ...] [NAME_PREFIX <prefix>]
#                 [EXCEPT <gtest filter>])
# One GoogleTest executable; every test case runs as its own CTest test, but
# those EXCEPT names (cases that run only under another registration, such as
# on a real X server).
# QT tests get a QApplication and their own temporary XDG_DATA_HOME.
# An executable built from the sources of another one (the same tests in
# another environment) gives its tests a NAME_PREFIX: CTest names must be
# unique, or the properties of one copy (its environment) apply to both.
function(verevu_add_test name)
  cmake_parse_arguments(T "QT;WEB_ENGINE" "NAME_PREFIX;EXCEPT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE verevu_test_qt_main)
  else()
    target_link_libraries(${name} PRIVATE verevu_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_WEB_ENGINE)
    verevu_link_sanitizer_options(${name} WEB_ENGINE)
  else()
    verevu_link_sanitizer_options(${name})
  endif()
  if(T_ENVIRONMENT)
    list(LENGTH T_ENVIRONMENT count)
    if(count GREATER 1)
      message(FATAL_ERROR "verevu_add_test: give at most one ENVIRONMENT entry (${name})")
    endif()
    set(properties ENVIRONMENT "${T_ENVIRONMENT}")
    # The same entry, set by the process itself before anything else runs.
    string(REPLACE "\\" "\\\\" entry "${T_ENVIRONMENT}")
    string(REPLACE "\"" "\\\"" entry "${entry}")
    set(environment_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cpp)
    file(CONFIGURE OUTPUT ${environment_source} @ONLY CONTENT
"// Written by the build: the environment CTest gives the tests of ${name}.
#include \"TestEnvironment.h\"

namespace {
[[maybe_unused]] const bool declared = testsupport::declareTestEnvironment(\"${entry}\");
}
")
    target_sources(${name} PRIVATE ${environment_source})
  endif()
  set(prefix "")
  if(T_NAME_PREFIX)
    set(prefix TEST_PREFIX ${T_NAME_PREFIX})
  endif()
  set(filter "")
  if(T_EXCEPT)
    set(filter TEST_FILTER "-${T_EXCEPT}")
  endif()
  gtest_discover_tests(${name}
    ${prefix}
    ${filter}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties} TIMEOUT 300)
endfunction()

# verevu_write_layer_links(<file> <archives file>)
# Once every target exists: writes for each target of the build a line
# "<folder> <target> <linked item>..." (what it links and what it passes on
# to its users, INTERFACE links and generator expressions included), the
# folder relative to the sources, then "include <target> <folder>" for each
# of its include folders (its own and those it passes on), and once
# "generated <folder>" for the generated sources that mirror src/.
# tools/check-layers reads it to check that all of these go down the stack.
# The archives file gets, when CMake generates the build, a line
# "<target> <archive>" for each static library: tools/check-layers --symbols
# reads the built libraries' symbols from there.
function(verevu_write_layer_links file archives_file)
  verevu_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(lines "generated ${VEREVU_GENERATED_DIR}\n")
  set(archives "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      string(APPEND archives "${target} $<TARGET_FILE:${target}>\n")
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    if(dir STREQUAL "")
      set(dir .)
    endif()
    set(links "")
    set(includes "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(items ${target} ${property})
      if(items)
        list(APPEND links ${items})
      endif()
    endforeach()
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(items ${target} ${property})
      if(items)
        list(APPEND includes ${items})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES links)
    list(REMOVE_DUPLICATES includes)
    list(JOIN links " " links)
    string(APPEND lines "${dir} ${target} ${links}\n")
    foreach(folder IN LISTS includes)
      string(APPEND lines "include ${target} ${folder}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${lines}")
  file(GENERATE OUTPUT ${archives_file} CONTENT "${archives}")
endfunction()

# verevu_targets_below(<folder> <variable>)
# Every target that the CMakeLists of the folder and of its subfolders make.
function(verevu_targets_below folder variable)
  get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    verevu_targets_below(${subfolder} more)
    list(APPEND found ${more})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# verevu_check_layers_at_build(<file> <archives file>)
# Every build runs tools/check-layers on the file verevu_write_layer_links
# wrote, before anything of src/ or tests/ is compiled: a build whose
# includes, links or include folders go up the layers' stack fails at once.
# The target check_layer_symbols builds the libraries of src/ and checks
# that what each uses of the others goes down the stack too (a call through
# a declaration written by hand shows in no include); the test suite runs
# the same check, which an ordinary build leaves out to stay fast.
function(verevu_check_layers_at_build file archives_file)
  cmake_path(SET tool NORMALIZE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/check-layers)
  add_custom_target(check_layers ALL
    COMMAND Python3::Interpreter ${tool} ${PROJECT_SOURCE_DIR} ${file}
    COMMENT "Checking that includes, links and include folders go down the layers' stack"
    VERBATIM)
  add_custom_target(check_layer_symbols
    COMMAND Python3::Interpreter ${tool} --symbols ${file} ${archives_file}
    COMMENT "Checking that the libraries' uses of each other go down the layers' stack"
    VERBATIM)
  verevu_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    if(dir MATCHES "^(src|tests)(/|$)" AND NOT type MATCHES "^(UTILITY|INTERFACE_LIBRARY)$")
      add_dependencies(${target} check_layers)
    endif()
    if(dir MATCHES "^src(/|$)" AND type STREQUAL "STATIC_LIBRARY")
      add_dependencies(check_layer_symbols ${target})
    endif()
  endforeach()
endfunction()
