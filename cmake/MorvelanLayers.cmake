# The program's layers as libraries. The layers and their order are those of the
# include check (LAYERS in tools/check_layers.py), read from there so the build
# and the check never disagree. Each layer is a static library of its folder's
# files (picked up by folder: a new file needs no edit) that links only the layer
# right below it, and through it every lower one:
#
#   platform         src/platform/*.cpp          morvelan_platform
#   data .. editor   src/<layer>/*.cpp           morvelan_<layer>
#   platform-qt      src/platform/qt/*           morvelan_platform_qt
#   <folder>-ui      src/<folder>/ui/*           morvelan_<folder>_ui
#   app              app/                        (the executable, not a library)
#
# A static library alone does not show a call that points up: the linker only
# looks at the objects something needs. So each layer also gets a link check, a
# small program that takes in every object of the layer and is linked against
# the layers below only. It is part of the normal build: a call from a layer into
# one above it (through a local declaration, which the include check cannot see)
# breaks the build with "undefined reference". Every layer's link check must
# stay in the default build: a layer whose link check is missing from it at the
# end of the configuration (left out by EXCLUDE_FROM_ALL, in its directory or
# on the target) stops the configuration, naming the layer. A build that links
# with other rules (the fuzz targets' libFuzzer build) sets
# MORVELAN_LAYER_LINK_CHECKS to OFF.

set(MORVELAN_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(MORVELAN_ROOT ${MORVELAN_ROOT} ABSOLUTE)

# What a link of the program or of a layer's link check may name besides the
# layers' own libraries and its own objects; the layer check (`layers`,
# tools/check_layers.py --build) refuses anything else on those link lines.
# Shell patterns. The libraries by name, as -l names them (a file
# libQt6Core.so.6 or libgtest.a is Qt6Core or gtest): Qt with the OpenGL
# libraries its Gui module links, the test framework, and the toolchain's
# runtimes (C, C++, math, threads, and the sanitizers', which -fsanitize
# brings). A link that needs another library or option names it here.
set(MORVELAN_LINK_LIBRARIES
  Qt6* GLX OpenGL GL EGL
  gtest gtest_main gmock gmock_main
  c m dl rt pthread util atomic gcc gcc_s stdc++ stdc++fs c++ c++abi c++fs asan ubsan lsan tsan)
# The compiler driver's options that choose how it compiles or links, not what
# (debugging, optimisation, machine and sanitizer options, threads, a position
# independent program), and these options of the linker: the whole-archive
# bracket CMake writes, as-needed, groups, sections, the run path (never into
# the build folder), the build id, -z's hardening words and a symbol's trace.
set(MORVELAN_LINK_OPTIONS
  -g* -O* -std=* -D* -U* -W* -m* -pthread -rdynamic -pie -no-pie -static-pie
  -fsanitize* -fno-* -fPIC -fPIE -fpic -fpie -fuse-ld=* -flto* -fprofile-* -fcoverage-* -fstack-protector*
  -fdiagnostics-* -fcolor-diagnostics -fexceptions -frtti -fvisibility*
  -Wl,--push-state -Wl,--pop-state -Wl,--whole-archive -Wl,--no-whole-archive -Wl,--as-needed -Wl,--no-as-needed
  -Wl,--start-group -Wl,--end-group -Wl,-( -Wl,-) -Wl,--gc-sections -Wl,--no-gc-sections -Wl,-O*
  -Wl,--build-id* -Wl,--enable-new-dtags -Wl,--disable-new-dtags -Wl,--eh-frame-hdr -Wl,--hash-style=*
  -Wl,--trace-symbol=* -Wl,-Bdynamic -Wl,-Bstatic "-Wl,-rpath *" "-Wl,-rpath-link *"
  "-Wl,-z relro" "-Wl,-z norelro" "-Wl,-z now" "-Wl,-z lazy" "-Wl,-z noexecstack" "-Wl,-z defs"
  "-Wl,-z origin" "-Wl,-z separate-code" "-Wl,-z noseparate-code")

# A test program links its layer's library, those below it, the test support
# library and the test framework only (morvelan_test_program below).
set(MORVELAN_TEST_SUPPORT morvelan_testsupport)
set(MORVELAN_TEST_FRAMEWORK GTest::gtest GTest::gtest_main GTest::gmock GTest::gmock_main)

# The layer names, bottom to top.
function(morvelan_read_layers out)
  file(READ ${MORVELAN_ROOT}/tools/check_layers.py _text)
  string(REGEX MATCH "\nLAYERS = \\[[^]]*\\]" _list "${_text}")
  string(REGEX MATCHALL "\"[a-z-]+\"," _names "${_list}")
  string(REGEX REPLACE "[\",]" "" _names "${_names}")
  if(NOT _names)
    message(FATAL_ERROR "No LAYERS list found in tools/check_layers.py")
  endif()
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

# The folder of a layer relative to the root (src/model, src/device/ui,
# src/platform/qt, app) and its library's name (morvelan_model, ...).
function(morvelan_layer_folder layer out)
  if(layer STREQUAL "app")
    set(${out} app PARENT_SCOPE)
  elseif(layer MATCHES "^(.+)-(ui|qt)$")
    set(${out} src/${CMAKE_MATCH_1}/${CMAKE_MATCH_2} PARENT_SCOPE)
  else()
    set(${out} src/${layer} PARENT_SCOPE)
  endif()
endfunction()

function(morvelan_layer_target layer out)
  string(REPLACE "-" "_" _name ${layer})
  set(${out} morvelan_${_name} PARENT_SCOPE)
endfunction()

# The test folder of a layer (tests/model, tests/device/ui, tests/platform/qt)
# and its test program's name (test_model, test_device_ui, test_platform_qt).
function(morvelan_layer_tests layer folder_out program_out)
  morvelan_layer_folder(${layer} _folder)
  string(REGEX REPLACE "^src/" "tests/" _folder ${_folder})
  string(REPLACE "-" "_" _name ${layer})
  set(${folder_out} ${_folder} PARENT_SCOPE)
  set(${program_out} test_${_name} PARENT_SCOPE)
endfunction()

# A layer's static library <target> of the given sources, linked to the layer
# below it (<below>, empty for the lowest), with its link check <target>_links.
# EXCLUDE_FROM_ALL leaves both out of the normal build; INCLUDE names the
# include root (the tree's src/ when not given).
function(morvelan_add_layer_library target below)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "INCLUDE" "SOURCES" ${ARGN})
  if(NOT ARG_INCLUDE)
    set(ARG_INCLUDE ${MORVELAN_ROOT}/src)
  endif()
  set(_exclude)
  if(ARG_EXCLUDE_FROM_ALL)
    set(_exclude EXCLUDE_FROM_ALL)
  endif()
  add_library(${target} STATIC ${_exclude} ${ARG_SOURCES})
  morvelan_record_layer_links(${target})
  target_include_directories(${target} PUBLIC ${ARG_INCLUDE})
  if(below)
    target_link_libraries(${target} PUBLIC ${below})
  endif()
  if(DEFINED MORVELAN_LAYER_LINK_CHECKS AND NOT MORVELAN_LAYER_LINK_CHECKS)
    return()
  endif()
  set(_main ${CMAKE_BINARY_DIR}/layer_link_check_main.cpp)
  if(NOT EXISTS ${_main})
    file(WRITE ${_main} "// Links every object of one layer against the layers below it.\nint main() { return 0; }\n")
  endif()
  add_executable(${target}_links ${_exclude} ${_main})
  target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  set_target_properties(${target}_links PROPERTIES AUTOMOC OFF AUTORCC OFF)
endfunction()

# Every layer from the lowest up to and including <top> (all but app when
# empty). Sets MORVELAN_LAYER_TARGETS (the libraries, bottom to top) and, for
# each layer, MORVELAN_LAYER_<layer>_TARGET in the caller.
function(morvelan_add_layers top)
  morvelan_read_layers(_layers)
  set(_below)
  set(_targets)
  foreach(layer ${_layers})
    if(layer STREQUAL "app")
      break()
    endif()
    morvelan_layer_folder(${layer} _folder)
    morvelan_layer_target(${layer} _target)
    file(GLOB _sources CONFIGURE_DEPENDS ${MORVELAN_ROOT}/${_folder}/*.cpp ${MORVELAN_ROOT}/${_folder}/*.h)
    morvelan_add_layer_library(${_target} "${_below}" SOURCES ${_sources})
    list(APPEND _targets ${_target})
    set(MORVELAN_LAYER_${layer}_TARGET ${_target} PARENT_SCOPE)
    set(_below ${_target})
    if(layer STREQUAL top)
      break()
    endif()
  endforeach()
  if(NOT DEFINED MORVELAN_LAYER_LINK_CHECKS OR MORVELAN_LAYER_LINK_CHECKS)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL morvelan_require_link_checks)
  endif()
  set(MORVELAN_LAYERS ${_layers} PARENT_SCOPE)
  set(MORVELAN_LAYER_TARGETS ${_targets} PARENT_SCOPE)
endfunction()

# Stops the configuration when a layer's link check is not part of the default
# build, as the build files stand once they are all read, naming each layer
# whose library exists and whose <library>_links is missing or left out.
function(morvelan_require_link_checks)
  morvelan_read_layers(_layers)
  set(_missing)
  foreach(layer ${_layers})
    morvelan_layer_target(${layer} _target)
    if(NOT TARGET ${_target})
      continue()
    endif()
    set(_why)
    if(NOT TARGET ${_target}_links)
      set(_why "has no link check ${_target}_links")
    else()
      get_target_property(_excluded ${_target}_links EXCLUDE_FROM_ALL)
      get_target_property(_folder ${_target}_links SOURCE_DIR)
      get_directory_property(_folder_excluded DIRECTORY ${_folder} EXCLUDE_FROM_ALL)
      if(_excluded)
        set(_why "has its link check ${_target}_links left out of the default build (EXCLUDE_FROM_ALL ${_excluded})")
      elseif(_folder_excluded)
        set(_why "has its link check ${_target}_links in a folder left out of the default build (${_folder})")
      endif()
    endif()
    if(_why)
      list(APPEND _missing "layer ${layer} ${_why}")
    endif()
  endforeach()
  if(_missing)
    list(JOIN _missing "\n  " _list)
    message(FATAL_ERROR "Every layer's link check must be part of the default build, or a call into a layer above "
                        "goes unseen:\n  ${_list}")
  endif()
endfunction()

# Test program <program> of <layer>: at the end of the configuration, a link
# item of it (or of the test support library) that is neither its layer's
# library, one below it, the test support library nor the test framework stops
# the configuration, naming the program and the library.
function(morvelan_test_program program layer)
  set_property(GLOBAL APPEND PROPERTY MORVELAN_TEST_PROGRAMS "${program}=${layer}")
  get_property(_deferred GLOBAL PROPERTY MORVELAN_TEST_LINKS_DEFERRED)
  if(NOT _deferred)
    set_property(GLOBAL PROPERTY MORVELAN_TEST_LINKS_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL morvelan_require_test_links)
  endif()
endfunction()

# The libraries a link item names: the target itself (by the name it aliases),
# every target named inside a generator expression, or the item as written
# when it names no target (a file, -lname).
function(morvelan_link_item_names item out)
  if(TARGET ${item})
    set(_names ${item})
  elseif(item MATCHES "^\\$<")
    string(REGEX MATCHALL "[^$<>,;:]+(::[^$<>,;:]+)?" _words "${item}")
    set(_names)
    foreach(_word ${_words})
      if(TARGET ${_word})
        get_target_property(_kind ${_word} TYPE)
        if(NOT _kind STREQUAL "EXECUTABLE")
          list(APPEND _names ${_word})
        endif()
      endif()
    endforeach()
  else()
    set(_names ${item})
  endif()
  set(_resolved)
  foreach(_name ${_names})
    if(TARGET ${_name})
      get_target_property(_aliased ${_name} ALIASED_TARGET)
      if(_aliased)
        set(_name ${_aliased})
      endif()
    endif()
    list(APPEND _resolved ${_name})
  endforeach()
  set(${out} ${_resolved} PARENT_SCOPE)
endfunction()

function(morvelan_require_test_links)
  morvelan_read_layers(_layers)
  get_property(_programs GLOBAL PROPERTY MORVELAN_TEST_PROGRAMS)
  set(_framework)
  foreach(_name ${MORVELAN_TEST_FRAMEWORK})
    morvelan_link_item_names(${_name} _resolved)
    list(APPEND _framework ${_name} ${_resolved})
  endforeach()
  set(_wrong)
  foreach(_entry ${_programs})
    string(REGEX REPLACE "=.*" "" _program "${_entry}")
    string(REGEX REPLACE ".*=" "" _layer "${_entry}")
    set(_allowed ${MORVELAN_TEST_SUPPORT} ${_framework})
    set(_own)
    foreach(_each ${_layers})
      morvelan_layer_target(${_each} _target)
      list(APPEND _allowed ${_target})
      if(_each STREQUAL _layer)
        set(_own ${_target})
        break()
      endif()
    endforeach()
    set(_holders ${_program})
    if(TARGET ${MORVELAN_TEST_SUPPORT})
      list(APPEND _holders ${MORVELAN_TEST_SUPPORT})
    endif()
    foreach(_holder ${_holders})
      set(_items)
      foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(_entries ${_holder} ${_property})
        if(_entries)
          list(APPEND _items ${_entries})
        endif()
      endforeach()
      foreach(_item ${_items})
        morvelan_link_item_names("${_item}" _names)
        foreach(_name ${_names})
          if(NOT _name IN_LIST _allowed)
            set(_through "")
            if(NOT _holder STREQUAL _program)
              set(_through " (through ${_holder})")
            endif()
            list(APPEND _wrong "test program ${_program} (layer ${_layer}) links ${_name}${_through}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(_wrong)
    list(REMOVE_DUPLICATES _wrong)
    list(JOIN _wrong "\n  " _list)
    message(FATAL_ERROR "A test program links its layer's library, those below it, the test support library "
                        "(${MORVELAN_TEST_SUPPORT}) and the test framework only:\n  ${_list}")
  endif()
endfunction()

# The layers' link graph, for the layer check (tools/check_layers.py --build
# reads it to name which layer hands on a target that a link may not take in;
# the build's own files show no link of a static library). At the end of the
# configuration every target that a layer's library links, directly or through
# other targets, is written to morvelan_layer_links.txt in the build folder,
# one "target: linked targets" a line, by name as the build files give them (a
# name inside a generator expression counts whatever its condition). A layer's
# library that links a higher one, directly or through other targets, stops
# the configuration (before CMake's own report of the circle it closes).

# The targets among the link items of <target> in its link properties (in a
# generator expression, every word that names a library target).
function(morvelan_link_entries target out)
  set(_names)
  get_target_property(_type ${target} TYPE)
  foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    if(_property STREQUAL "LINK_LIBRARIES" AND _type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(_entries ${target} ${_property})
    if(NOT _entries)
      continue()
    endif()
    foreach(_item ${_entries})
      string(REGEX MATCHALL "[^$<>,;:]+" _words "${_item}")
      if(TARGET ${_item})
        set(_words ${_item})
      endif()
      foreach(_word ${_words} ${_item})
        if(TARGET ${_word})
          # A program is no link item: its name in an expression is a condition's.
          get_target_property(_kind ${_word} TYPE)
          if(_kind STREQUAL "EXECUTABLE")
            continue()
          endif()
          get_target_property(_aliased ${_word} ALIASED_TARGET)
          if(_aliased)
            set(_word ${_aliased})
          endif()
          list(APPEND _names ${_word})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

function(morvelan_write_layer_links)
  morvelan_read_layers(_layers)
  set(_layer_targets)
  foreach(layer ${_layers})
    morvelan_layer_target(${layer} _target)
    list(APPEND _layer_targets ${_target})
  endforeach()
  get_property(_starts GLOBAL PROPERTY MORVELAN_LAYER_LIBRARIES)
  set(_queue ${_starts})
  set(_seen)
  set(_text "")
  while(_queue)
    list(POP_FRONT _queue _target)
    if(_target IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_target})
    morvelan_link_entries(${_target} _links_${_target})
    list(JOIN _links_${_target} " " _joined)
    string(APPEND _text "${_target}: ${_joined}\n")
    list(APPEND _queue ${_links_${_target}})
  endwhile()
  foreach(_library ${MORVELAN_LINK_LIBRARIES})
    string(APPEND _text "may link library: ${_library}\n")
  endforeach()
  foreach(_option ${MORVELAN_LINK_OPTIONS})
    string(APPEND _text "may link option: ${_option}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/morvelan_layer_links.txt "${_text}")
  # A layer's library that takes in a higher layer's, directly or through
  # other targets, stops the configuration here, naming both and the way.
  set(_up)
  foreach(_start ${_starts})
    list(FIND _layer_targets ${_start} _own)
    if(_own LESS 0)
      continue()
    endif()
    set(_queue ${_start})
    set(_way_${_start} ${_start})
    set(_reached ${_start})
    while(_queue)
      list(POP_FRONT _queue _node)
      foreach(_link ${_links_${_node}})
        if(_link IN_LIST _reached)
          continue()
        endif()
        list(APPEND _reached ${_link})
        set(_way_${_link} ${_way_${_node}} ${_link})
        list(FIND _layer_targets ${_link} _theirs)
        if(_theirs GREATER _own)
          list(GET _layers ${_own} _own_layer)
          list(GET _layers ${_theirs} _their_layer)
          list(JOIN _way_${_link} " -> " _way)
          list(APPEND _up "${_start} (layer ${_own_layer}) links ${_link} (layer ${_their_layer}): ${_way}")
        else()
          list(APPEND _queue ${_link})
        endif()
      endforeach()
    endwhile()
  endforeach()
  if(_up)
    list(JOIN _up "\n  " _list)
    message(FATAL_ERROR "A layer must not link a layer above it:\n  ${_list}")
  endif()
endfunction()

# Registers a layer's library for the link record, written once at the end of
# the top folder's configuration.
function(morvelan_record_layer_links target)
  set_property(GLOBAL APPEND PROPERTY MORVELAN_LAYER_LIBRARIES ${target})
  get_property(_deferred GLOBAL PROPERTY MORVELAN_LAYER_LINKS_DEFERRED)
  if(NOT _deferred)
    set_property(GLOBAL PROPERTY MORVELAN_LAYER_LINKS_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL morvelan_write_layer_links)
  endif()
endfunction()
