# The desktop entry names the program by its absolute path (Exec and
# TryExec), so that the menu starts it whether or not its bin folder is on
# PATH. verevu_write_desktop_entry(<template> <output> <program> <app id>)
# writes the entry for the program at that path; the build writes one for
# its own program, and the install one for the installed program (the
# install prefix is known only then: cmake --install --prefix may change it).
function(verevu_write_desktop_entry template output program app_id)
  if(program MATCHES "[\n\r\t]")
    message(FATAL_ERROR "a desktop entry cannot name a program whose path holds a line break or a tab: ${program}")
  endif()
  # TryExec is a plain string value: a backslash is written doubled.
  string(REPLACE "\\" "\\\\" try_exec "${program}")
  # Exec is a command line: a path with a reserved character is quoted, and
  # inside the quotes " ` $ and \ take a backslash; then the string value's
  # own escape doubles every backslash once more. A % is written %%.
  set(exec "${program}")
  if(program MATCHES "[] \"'\\\\><~|&;$*?#`()[]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  set(VEREVU_APP_ID "${app_id}")
  set(VEREVU_DESKTOP_EXEC "${exec}")
  set(VEREVU_DESKTOP_TRY_EXEC "${try_exec}")
  configure_file("${template}" "${output}" @ONLY)
endfunction()
