#pragma once
// The archive formats that can hold a folder tree here, as the packer and the unpacker
// name them to libarchive.

enum class TArchiveKind { SevenZip, Zip, Tar };
