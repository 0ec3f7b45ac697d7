# Stages the demo show with a short video page: the source files, a
# two-second WMV with sound made by ffmpeg, and the show list with the video
# as its last page.
# cmake -DSOURCE=dir -DSTAGE=dir -DFFMPEG=path -P demo-video.cmake
file(REMOVE_RECURSE ${STAGE})
file(COPY ${SOURCE}/ DESTINATION ${STAGE})
execute_process(
  COMMAND ${FFMPEG} -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=25
          -f lavfi -i sine=frequency=440:sample_rate=44100 -t 2
          -c:v wmv2 -b:v 600k -c:a wmav2 -f asf ${STAGE}/film.wmv
  RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "ffmpeg could not make the demo video")
endif()
# Lines whose description is "#" are no pages: the video may follow them.
file(APPEND ${STAGE}/show.list "film.wmv;Ein Video - [M] zeigt den Media-Player\r\n")
