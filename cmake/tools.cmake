# The disk image converter between sector or nibble images and WOZ 2, built
# from the cards' own codec and WOZ layout.
add_executable(woz_convert tools/woz_convert.cpp cards/woz_convert.cpp cards/woz_image.cpp cards/bit_tracks.cpp
                           cards/nibble_codec.cpp chips/disk_drive/bit_stream.cpp)
target_include_directories(woz_convert PRIVATE ${CMAKE_SOURCE_DIR})
