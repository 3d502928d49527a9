# The source tree is layered in tiers, lowest first: core, devices, board, debugger,
# app, then the Qt user interface (ui/qt/common, ui/qt/windows, ui/qt/main). A file may
# include headers of its own tier and of the tiers before it, never of a later one.
#
# Every tier's library is compiled with an include folder of its own that holds links to
# the folders it may see and to nothing else, so an upward #include fails to compile.
# Where the system cannot make symbolic links, the whole tree is visible and only the
# include check of the tests (tests/layout) catches an upward include.

set(ZELMORAND_TIERS core devices board debugger app ui/qt/common ui/qt/windows ui/qt/main)

# zelmorand_see_tiers(<target> <tier> [<folder>...]): the target's sources see <tier>,
# every tier before it, the other folders named (tools/, say) and the generated sources.
function(zelmorand_see_tiers target tier)
  list(FIND ZELMORAND_TIERS ${tier} last)
  if(last LESS 0)
    message(FATAL_ERROR "unknown tier ${tier}")
  endif()
  set(folders ${ARGN})
  foreach(index RANGE ${last})
    list(GET ZELMORAND_TIERS ${index} folder)
    list(APPEND folders ${folder})
  endforeach()
  set(view ${CMAKE_BINARY_DIR}/tier_views/${target})
  set(linked TRUE)
  foreach(folder ${folders})
    if(NOT IS_SYMLINK ${view}/${folder})
      get_filename_component(parent ${view}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} RESULT failure SYMBOLIC)
      if(failure)
        set(linked FALSE)
      endif()
    endif()
  endforeach()
  if(linked)
    target_include_directories(${target} PRIVATE ${view})
  else()
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
  target_include_directories(${target} PRIVATE ${ZELMORAND_GENERATED_DIR})
endfunction()
