# Makes the user guide, one HTML page, from the user part of the README: the text between the
# lines "<!-- user guide -->" and "<!-- end of the user guide -->". Run as
#   cmake -DREADME=... -DCMARK=cmark-gfm -DOUT=.../index.html -DVERSION=... -P guide.cmake
# The pictures keep their links (docs/NAME.png); the install puts them beside the page.
file(READ "${README}" text)
string(FIND "${text}" "<!-- user guide -->" start)
string(FIND "${text}" "<!-- end of the user guide -->" end)
if(start LESS 0 OR end LESS_EQUAL start)
  message(FATAL_ERROR "${README} has no user guide between <!-- user guide --> and <!-- end of the user guide -->")
endif()
string(LENGTH "<!-- user guide -->" marker)
math(EXPR start "${start} + ${marker}")
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${text}" ${start} ${length} part)
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${OUT}.md" "${part}")
execute_process(COMMAND "${CMARK}" --extension table --extension autolink --to html "${OUT}.md"
                OUTPUT_VARIABLE body RESULT_VARIABLE status)
file(REMOVE "${OUT}.md")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not convert the user guide (status ${status})")
endif()
file(WRITE "${OUT}.tmp" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>Vantrel ${VERSION}: user guide</title>
<style>
body { font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em; line-height: 1.45; color: #101020; }
h1, h2 { color: #00656a; }
img { max-width: 100%; }
code, pre { background: #eef4f4; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #b0c4c4; padding: 0.25em 0.5em; vertical-align: top; }
</style>
</head>
<body>
<h1>Vantrel ${VERSION}: user guide</h1>
${body}</body>
</html>
")
file(RENAME "${OUT}.tmp" "${OUT}")
