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

# The layers' link graph, for the layer check (tools/check_layers.py --build
# reads it; the build's own files show no link of a static library). At the end
# of the configuration every target that a layer's library links, directly or
# through other targets, is written to morvelan_layer_links.txt in the build
# folder, one "target: linked targets" a line, by name as the build files give
# them (a name inside a generator expression counts whatever its condition). A
# layer's library that links a higher one directly also draws a warning here,
# before CMake's own report of the circle it may close.
#
# What those targets link that is not a target of the build goes to
# morvelan_layer_link_items.txt, one "target<TAB>kind<TAB>item<TAB>files..." a
# line: kind "library" (a path, a -l flag or a bare name), "imported" (the
# target is an imported one; files: the files it names), "directory" (a link
# directory) and "option" (an interface link option).

# The value a word of a generator expression gives as a link item: the part
# after the operator's colon for the operators that pass their value on (or a
# nested condition's ":value"), nothing for conditions, features and the like.
function(morvelan_link_word_value word out)
  set(${out} "" PARENT_SCOPE)
  if(NOT word MATCHES ":")
    set(${out} "${word}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^:]*" _operator "${word}")
  string(REGEX REPLACE "^[^:]*:" "" _value "${word}")
  set(_passing "" 0 1 LINK_ONLY BUILD_INTERFACE BUILD_LOCAL_INTERFACE INSTALL_INTERFACE TARGET_NAME_IF_EXISTS
               GENEX_EVAL TARGET_FILE TARGET_LINKER_FILE TARGET_OBJECTS)
  if(_operator IN_LIST _passing)
    set(${out} "${_value}" PARENT_SCOPE)
  endif()
endfunction()

# The link items of <target> in its link properties: the targets among them in
# <targets_out>, the rest as "library" entries (see above) in <items_out>.
function(morvelan_link_entries target targets_out items_out)
  set(_names)
  set(_items)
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
      if(NOT _item MATCHES "\\$<")
        # A plain item: a target, or a path, flag or name as it stands.
        if(TARGET ${_item})
          set(_words ${_item})
        else()
          list(APPEND _items "library\t${_item}")
          continue()
        endif()
      else()
        string(REGEX MATCHALL "[^$<>,;]+" _words "${_item}")
      endif()
      foreach(_word ${_words})
        set(_candidates ${_word})
        if(NOT TARGET ${_word})
          string(REPLACE ":" ";" _candidates "${_word}")
        endif()
        set(_found FALSE)
        foreach(_candidate ${_candidates})
          if(TARGET ${_candidate})
            get_target_property(_aliased ${_candidate} ALIASED_TARGET)
            if(_aliased)
              set(_candidate ${_aliased})
            endif()
            list(APPEND _names ${_candidate})
            set(_found TRUE)
          endif()
        endforeach()
        if(NOT _found)
          morvelan_link_word_value("${_word}" _value)
          string(STRIP "${_value}" _value)
          if(NOT _value STREQUAL "")
            list(APPEND _items "library\t${_value}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${targets_out} ${_names} PARENT_SCOPE)
  set(${items_out} "${_items}" PARENT_SCOPE)
endfunction()

# The record lines of what <target> links besides targets, and of the files it
# stands for when it is an imported target.
function(morvelan_link_item_lines target items out)
  set(_text "")
  foreach(_entry IN LISTS items)
    string(APPEND _text "${target}\t${_entry}\n")
  endforeach()
  get_target_property(_imported ${target} IMPORTED)
  if(_imported)
    set(_files)
    get_target_property(_configurations ${target} IMPORTED_CONFIGURATIONS)
    set(_suffixes "")
    if(_configurations)
      foreach(_configuration ${_configurations})
        string(TOUPPER "${_configuration}" _configuration)
        list(APPEND _suffixes "_${_configuration}")
      endforeach()
    endif()
    foreach(_suffix "" ${_suffixes})
      foreach(_property IMPORTED_LOCATION IMPORTED_IMPLIB IMPORTED_OBJECTS)
        get_target_property(_value ${target} ${_property}${_suffix})
        if(_value)
          list(APPEND _files ${_value})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES _files)
    list(JOIN _files "\t" _joined)
    string(APPEND _text "${target}\timported\t${target}\t${_joined}\n")
  endif()
  get_target_property(_type ${target} TYPE)
  foreach(_property LINK_DIRECTORIES INTERFACE_LINK_DIRECTORIES INTERFACE_LINK_OPTIONS)
    if(_property STREQUAL "LINK_DIRECTORIES" AND _type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(_values ${target} ${_property})
    if(NOT _values)
      continue()
    endif()
    set(_kind directory)
    if(_property STREQUAL "INTERFACE_LINK_OPTIONS")
      set(_kind option)
    endif()
    foreach(_value ${_values})
      string(APPEND _text "${target}\t${_kind}\t${_value}\n")
    endforeach()
  endforeach()
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

function(morvelan_write_layer_links)
  morvelan_read_layers(_layers)
  set(_layer_targets)
  foreach(layer ${_layers})
    morvelan_layer_target(${layer} _target)
    list(APPEND _layer_targets ${_target})
  endforeach()
  get_property(_queue GLOBAL PROPERTY MORVELAN_LAYER_LIBRARIES)
  set(_seen)
  set(_text "")
  set(_item_text "")
  while(_queue)
    list(POP_FRONT _queue _target)
    if(_target IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_target})
    morvelan_link_entries(${_target} _links _items)
    morvelan_link_item_lines(${_target} "${_items}" _lines)
    string(APPEND _item_text "${_lines}")
    list(JOIN _links " " _joined)
    string(APPEND _text "${_target}: ${_joined}\n")
    list(APPEND _queue ${_links})
    list(FIND _layer_targets ${_target} _own)
    foreach(_link ${_links})
      list(FIND _layer_targets ${_link} _theirs)
      if(_own GREATER_EQUAL 0 AND _theirs GREATER _own)
        list(GET _layers ${_own} _own_layer)
        list(GET _layers ${_theirs} _their_layer)
        message(WARNING "${_target} (layer ${_own_layer}) links ${_link} (layer ${_their_layer}): "
                        "a layer must not link a layer above it")
      endif()
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/morvelan_layer_links.txt "${_text}")
  file(WRITE ${CMAKE_BINARY_DIR}/morvelan_layer_link_items.txt "${_item_text}")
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
