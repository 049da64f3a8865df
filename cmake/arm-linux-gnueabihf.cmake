# Cross-builds the game for 32-bit ARM Linux with hardware floating point (armhf: ARMv7 and
# later, a Raspberry Pi's 32-bit system among them) with Debian's cross compiler, and runs
# what it builds under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(triple arm-linux-gnueabihf)
set(qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
