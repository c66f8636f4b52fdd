# varngl_build_tool_options(TARGET): flags of the programs the build runs, in
# the normal build and in the host build alike. Dithering takes seconds
# unoptimised, and every build runs it; without fused multiply-adds the
# pictures and the icon come out the same on every machine.
function(varngl_build_tool_options target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE -O2 -ffp-contract=off)
  endif()
endfunction()
