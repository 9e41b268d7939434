# ostrel_resources(TARGET MODULE FILES...): compiles the resource texts FILES (.rct) with devtools/rescomp into a
# table registered as resource module MODULE, and builds it into TARGET.
function(ostrel_resources target module)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${module}_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp ${out} ${module} --depfile ${out}.d ${ARGN}
    DEPENDS rescomp ${ARGN}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${module}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE ostrel_platform)
endfunction()
