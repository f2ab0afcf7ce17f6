# kestavar_embed(<target> <file> <symbol> [RUNS | INDICES | PIXELS | FONT]): adds
# to <target> a generated source defining embedded::<symbol>[] and
# embedded::<symbol>_size with the file's bytes; with RUNS, a PNG picture of
# flat colours as runs of its colours; with INDICES, a PNG picture of at most
# 256 colours as each pixel's palette index; with PIXELS, a PNG picture as its plain
# pixels; with FONT, a TrueType font with only what stb_truetype reads of it.
function(kestavar_embed target file symbol)
  cmake_parse_arguments(EMBED "RUNS;INDICES;PIXELS;FONT" "" "" ${ARGN})
  get_filename_component(abs "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
  set(mode "")
  if(EMBED_RUNS)
    set(mode "--runs")
  elseif(EMBED_INDICES)
    set(mode "--indices")
  elseif(EMBED_PIXELS)
    set(mode "--pixels")
  elseif(EMBED_FONT)
    set(mode "--font")
  endif()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${KESTAVAR_EMBEDGEN} ${mode} "${abs}" "${out}" "${symbol}"
    DEPENDS kestavar_embedgen ${KESTAVAR_EMBEDGEN} "${abs}"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
