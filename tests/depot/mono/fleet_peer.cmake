# The inventory file's peer (FleetPeer.cs beside this file), compiled with
# Mono's C# compiler into an assembly named after our code library,
# Kestrune.exe, so that Mono's binary formatter resolves the file's classes.
# scripts/install-deps installs mono-runtime and mono-mcs.
include_guard(GLOBAL)

find_program(KESTRUNE_MONO mono)
find_program(KESTRUNE_MCS mcs)

# kestrune_fleet_peer(target [REQUIRED]): `target` gets the peer built first
# and KESTRUNE_MONO and KESTRUNE_FLEET_PEER as definitions, or
# KESTRUNE_NO_FLEET_PEER without Mono (a fatal error when REQUIRED).
function(kestrune_fleet_peer target)
  if(NOT KESTRUNE_MONO OR NOT KESTRUNE_MCS)
    if("REQUIRED" IN_LIST ARGN)
      message(FATAL_ERROR "mono and mcs are needed for the inventory file's peer test: run scripts/install-deps")
    endif()
    message(WARNING "mono or mcs not found: ${target} runs without Mono's figures")
    target_compile_definitions(${target} PRIVATE KESTRUNE_NO_FLEET_PEER)
    return()
  endif()
  set(KESTRUNE_FLEET_PEER ${PROJECT_BINARY_DIR}/fleet-peer/Kestrune.exe)
  if(NOT TARGET kestrune_fleet_peer)
    set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/FleetPeer.cs)
    get_filename_component(dir ${KESTRUNE_FLEET_PEER} DIRECTORY)
    add_custom_command(OUTPUT ${KESTRUNE_FLEET_PEER}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${KESTRUNE_MCS} -warnaserror -optimize+ -out:${KESTRUNE_FLEET_PEER} ${source}
      DEPENDS ${source}
      COMMENT "Building the inventory file's Mono peer")
    add_custom_target(kestrune_fleet_peer DEPENDS ${KESTRUNE_FLEET_PEER})
  endif()
  add_dependencies(${target} kestrune_fleet_peer)
  target_compile_definitions(${target} PRIVATE KESTRUNE_MONO="${KESTRUNE_MONO}"
    KESTRUNE_FLEET_PEER="${KESTRUNE_FLEET_PEER}")
endfunction()
