// The version data a program file carries: its version resource on Windows, the
// ".zinpod_version" ELF section elsewhere.
#pragma once

#include "core/version_data.h"

#include <cstddef>
#include <span>
#include <string>

// The running program file's full path, in the form the operations below take:
// the file system's own bytes on Linux, whatever they are; UTF-8 on Windows.
std::string programFilePath();

// The size in bytes of the file's version data; 0 when it has none.
std::size_t versionInfoSize(const std::string& path);

// Fills the start of `buffer` with the version data; false when the file has none
// or the buffer is smaller than it.
bool readVersionInfo(const std::string& path, std::span<std::uint8_t> buffer);

version_data::FileOperations programFileOperations();
