# The WebAssembly build: the web page (site/) and `strav calc` for node (strav.js).

# The batch commands (`strav calc`, `strav line`, `strav synth`) under node, with the real file
# system for their output files.
strav_executable(strav
  SOURCES ${cli_batch_sources} web/calc_only_program.cpp LIBS ${cli_batch_libraries})
set_target_properties(strav PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
strav_export_folder(strav ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(strav PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1 "-sEXPORTED_FUNCTIONS=['_main','_fflush']" "-sEXPORTED_RUNTIME_METHODS=['callMain']")

# The page: the program on the canvas, its settings in IndexedDB. Asyncify lets the front-end's
# wait yield to the browser, so the command loop runs as it does natively.
set(site ${PROJECT_BINARY_DIR}/site)
strav_executable(strav_page SOURCES web/page_main.cpp LIBS control frontend_web)
set_target_properties(strav_page PROPERTIES OUTPUT_NAME strav RUNTIME_OUTPUT_DIRECTORY ${site})
# Room to spare for the frames a wait saves (a prompt inside a command inside the loop); Asyncify's
# default is 4 KiB.
target_link_options(strav_page PRIVATE -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -lidbfs.js "-sEXPORTED_FUNCTIONS=['_main','_strav_web_key','_strav_web_key_name','_strav_web_restart']"
  "-sEXPORTED_RUNTIME_METHODS=['stringToUTF8','FS']")
# The page's own files (the canvas's page, its keys and buttons) beside the program.
set(site_sources ${PROJECT_SOURCE_DIR}/frontends/web/site)
set(site_outputs)
foreach(file index.html strav-page.js strav-page.css favicon.svg)
  add_custom_command(OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${site_sources}/${file} ${site}/${file}
    DEPENDS ${site_sources}/${file})
  list(APPEND site_outputs ${site}/${file})
endforeach()
add_custom_target(site_files ALL DEPENDS ${site_outputs})
