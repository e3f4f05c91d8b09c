# Every source file is built. The layers pick up their files by folder, so a file
# in a subfolder or with another ending (src/model/more/X.cpp, tests/model/X.cc,
# tests/model/X.cppm, tests/support/extra/X.cpp) would be part of no target:
# never compiled, never checked, and as a test never run, all without a word.
# This check stops the configuration instead.
#
#   morvelan_check_sources_built(FOLDERS src app tests ... [EXCLUDE tests/fixtures ...])
#
# FOLDERS are relative to the source folder; "." is the source folder itself.
# Call it at the end of the top-level CMakeLists.txt, after every target is made.
# A file counts as built when a compiled target of the top-level folder that is
# part of the normal build (not EXCLUDE_FROM_ALL) lists it among its sources.
# EXCLUDE names folders (relative to the source folder) whose files are data, not
# sources of this build.

# Every ending the compiler takes as C or C++ (and Objective-C), module units
# and headers included: a header no target lists is as unseen as a source.
set(MORVELAN_SOURCE_ENDINGS c cc cpp cxx c++ C cp CPP ii m mm cppm ixx ccm cxxm c++m
    h hh hp hpp HPP hxx h++ H tcc)

function(morvelan_check_sources_built)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE" ${ARGN})
  set(_patterns)
  foreach(folder ${ARG_FOLDERS})
    set(_dir ${CMAKE_SOURCE_DIR}/${folder})
    if(folder STREQUAL ".")
      set(_dir ${CMAKE_SOURCE_DIR})
    endif()
    foreach(ending ${MORVELAN_SOURCE_ENDINGS})
      list(APPEND _patterns ${_dir}/*.${ending})
    endforeach()
  endforeach()
  if(NOT _patterns)
    return()
  endif()
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${_patterns})
  list(REMOVE_DUPLICATES _files)
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER _files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/")
  endforeach()

  set(_built)
  get_property(_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${_targets})
    get_target_property(_type ${target} TYPE)
    if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(_excluded ${target} EXCLUDE_FROM_ALL)
    if(_excluded)
      continue()
    endif()
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    foreach(source ${_sources})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${_dir} NORMALIZE OUTPUT_VARIABLE _path)
      list(APPEND _built ${_path})
    endforeach()
  endforeach()

  set(_unbuilt)
  foreach(file ${_files})
    cmake_path(NORMAL_PATH file OUTPUT_VARIABLE _path)
    if(NOT _path IN_LIST _built)
      file(RELATIVE_PATH _relative ${CMAKE_SOURCE_DIR} ${_path})
      list(APPEND _unbuilt ${_relative})
    endif()
  endforeach()
  if(_unbuilt)
    list(SORT _unbuilt)
    list(JOIN _unbuilt "\n  " _list)
    message(FATAL_ERROR "Source files that no target builds (a layer takes the .cpp files of its own "
      "folder; tests go into the test folder of their layer, see docs/architecture.md):\n  ${_list}")
  endif()
endfunction()
