// Asking the board's door for files: the request list BOARD.REQ in the
// board's reply folder, thirteen bytes a name, edited in one form of as
// many lines as the door accepts (at most ten).
#pragma once

#include <cstddef>

constexpr size_t kReqRecordSize = 13;
constexpr size_t kMaxFileRequests = 10;

struct PacketSession;

// For the packet or board in use: its INF header's limit and its reply
// folder.
void FileRequest(const PacketSession& packet);
