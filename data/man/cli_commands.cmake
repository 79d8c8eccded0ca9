# Writes the help2man include that gives tarnwick-cli's manual page a
# COMMANDS section made of each command's own --help, so the page says just
# what the program says. cmake -DCLI=<tarnwick-cli> -DOUTPUT=<file> -P this.
execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed: ${status}")
endif()

# Lists split on ";", which the help texts use as punctuation.
string(ASCII 31 semicolon)

# Roff: a backslash is an escape, "-" is a hyphen unless escaped, and a line
# starting with "." or "'" is a request (and "[" a section to help2man).
function(roff_line line out)
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  string(REPLACE "${semicolon}" ";" line "${line}")
  if(line MATCHES "^[.'[]")
    set(line "\\&${line}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(lines_of text out)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page "[COMMANDS]\n")
lines_of("${help}" help_lines)
foreach(help_line IN LISTS help_lines)
  if(NOT help_line MATCHES "^  ([a-z]+)  ")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  execute_process(COMMAND "${CLI}" "${name}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${name} --help failed: ${status}")
  endif()
  lines_of("${usage}" usage_lines)
  # The usage line and its indented continuations make the entry's tag, the
  # rest its filled text.
  set(synopsis "")
  set(body "")
  foreach(line IN LISTS usage_lines)
    if(synopsis STREQUAL "")
      string(REGEX REPLACE "^[Uu]sage: *" "" synopsis "${line}")
    elseif(body STREQUAL "" AND line MATCHES "^ ")
      string(STRIP "${line}" line)
      string(APPEND synopsis " ${line}")
    else()
      roff_line("${line}" line)
      string(APPEND body "${line}\n")
    endif()
  endforeach()
  roff_line("${synopsis}" synopsis)
  string(APPEND page ".TP\n\\fB${synopsis}\\fR\n${body}")
endforeach()

file(WRITE "${OUTPUT}" "${page}")
