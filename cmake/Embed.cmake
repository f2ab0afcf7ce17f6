# kestavar_embed(<target> <file> <symbol>): adds to <target> a generated source
# defining embedded::<symbol>[] and embedded::<symbol>_size with the file's bytes.
function(kestavar_embed target file symbol)
  get_filename_component(abs "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${KESTAVAR_EMBEDGEN} "${abs}" "${out}" "${symbol}"
    DEPENDS kestavar_embedgen ${KESTAVAR_EMBEDGEN} "${abs}"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
