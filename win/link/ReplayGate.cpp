#include "ReplayGate.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {

// The indexing thread's reads: large enough that the pass is bound by the
// work, small enough that a stop is seen within a few milliseconds, and that
// the gate's lock (held while a chunk joins the index) is never held long.
constexpr std::size_t kIndexChunk = 256 << 10;
constexpr unsigned char kRecordingMark[] = {0xFF, 0xFE};

ssize_t ReadAt(int fd, unsigned char* buffer, std::size_t n, std::uint64_t offset) {
    ssize_t r;
    do
        r = ::pread(fd, buffer, n, static_cast<off_t>(offset));
    while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

ReplayGate::ReplayGate(std::unique_ptr<ReplayIndex> index, int pace, bool playing,
                       std::function<std::int64_t()> clock)
    : index_(std::move(index)), clock_(std::move(clock)), player_(*index_) {
    indexedBytes_ = fileBytes_ = index_->EndOffset();
    player_.SetPace(pace, Now());
    if (playing) player_.Play(Now());
}

ReplayGate::~ReplayGate() {
    stopIndexing_.store(true);
    if (indexer_.joinable()) indexer_.join();
}

std::shared_ptr<ReplayGate> ReplayGate::IndexInBackground(int fd, int pace, bool playing,
                                                          std::size_t checkpointInterval,
                                                          std::function<std::int64_t()> clock) {
    // Only a regular file has an end to reach and places to seek to: a pipe
    // or a device (/dev/zero would never end) goes through unindexed.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // A descriptor of the gate's own: the link closes its own when it likes.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return nullptr;
    unsigned char mark[2] = {};
    const bool recording = ReadAt(own, mark, sizeof mark, 0) == 2 && mark[0] == kRecordingMark[0] &&
                           mark[1] == kRecordingMark[1];
    const std::uint64_t start = recording ? sizeof kRecordingMark : 0;
    const int unitBytes = recording ? 2 : 1;
    auto gate = std::make_shared<ReplayGate>(std::make_unique<ReplayIndex>(unitBytes, start), pace,
                                             playing, std::move(clock));
    {
        std::lock_guard lock(gate->mutex_);
        gate->indexing_ = true;
        gate->fileBytes_ = static_cast<std::uint64_t>(st.st_size);
    }
    gate->indexer_ =
        std::thread(&ReplayGate::IndexFile, gate.get(), own, start, unitBytes, checkpointInterval);
    return gate;
}

void ReplayGate::IndexFile(int fd, std::uint64_t start, int unitBytes,
                           std::size_t checkpointInterval) {
    CheckpointBuilder builder(unitBytes, checkpointInterval);
    std::vector<unsigned char> buffer(kIndexChunk);
    std::uint64_t offset = start;
    while (!stopIndexing_.load()) {
        const ssize_t n = ReadAt(fd, buffer.data(), buffer.size(), offset);
        // A read that fails ends the index where it is: the reader meets the
        // same failure and says so.
        if (n <= 0) break;
        offset += static_cast<std::uint64_t>(n);
        {
            // The index first, so that the lines of the chunk may go.
            std::lock_guard lock(mutex_);
            index_->Add(buffer.data(), static_cast<std::size_t>(n));
            indexedBytes_ = index_->EndOffset();
            wake_.notify_all();
        }
        builder.Add(buffer.data(), static_cast<std::size_t>(n));
        auto made = builder.TakeMade();
        if (made.empty()) continue;
        std::lock_guard lock(mutex_);
        std::move(made.begin(), made.end(), std::back_inserter(checkpoints_));
    }
    ::close(fd);
    std::lock_guard lock(mutex_);
    index_->Finish();
    indexedBytes_ = index_->EndOffset();
    // What was read is the file (it may have changed since it was opened).
    if (!stopIndexing_.load()) fileBytes_ = indexedBytes_;
    indexing_ = false;
    wake_.notify_all();
}

std::int64_t ReplayGate::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ReplayGate::View ReplayGate::Snapshot() const {
    std::lock_guard lock(mutex_);
    View v;
    v.position = player_.Position();
    v.receiverTime = player_.ReceiverTime();
    v.playing = player_.Playing();
    v.pace = player_.Pace();
    v.atEnd = player_.AtEnd() && !indexing_;
    v.lines = index_->LineCount();
    v.positionOffset = index_->LineOffset(v.position);
    v.indexedBytes = indexedBytes_;
    v.fileBytes = fileBytes_;
    v.indexing = indexing_;
    v.checkpoints = checkpoints_.size();
    return v;
}

std::size_t ReplayGate::IndexMemoryBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t bytes = index_->MemoryBytes() + checkpoints_.size() * sizeof(ReplayCheckpoint);
    for (const auto& c : checkpoints_)
        bytes += c.logPiece.capacity() * sizeof(char16_t);
    return bytes;
}

bool ReplayGate::AwaitIndexed(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    return wake_.wait_until(lock, deadline, [this] { return !indexing_; });
}

void ReplayGate::Apply(const ReplayMove& move, std::size_t before) {
    // The checkpoint nearest before the target: a move back starts again
    // from it (or from the start of the file), and so does a move forward
    // past it, which then skips decoding the lines before it.
    const auto after =
        std::upper_bound(checkpoints_.begin(), checkpoints_.end(), move.until,
                         [](std::size_t line, const ReplayCheckpoint& c) { return line < c.line; });
    const std::size_t from = after == checkpoints_.begin() ? 0 : std::prev(after)->line;
    if (move.restart || from > before) {
        restart_ = true;
        restartLine_ = from;
        allowed_ = move.until;
    } else {
        allowed_ = std::max(allowed_, move.until);
    }
    wake_.notify_all();
}

std::optional<ReplayCheckpoint> ReplayGate::CheckpointAt(std::size_t line) const {
    std::lock_guard lock(mutex_);
    const auto at =
        std::lower_bound(checkpoints_.begin(), checkpoints_.end(), line,
                         [](const ReplayCheckpoint& c, std::size_t l) { return c.line < l; });
    if (at == checkpoints_.end() || at->line != line) return std::nullopt;
    return *at;
}

void ReplayGate::Play() {
    std::lock_guard lock(mutex_);
    player_.Play(Now());
    wake_.notify_all();
}

void ReplayGate::Pause() {
    std::lock_guard lock(mutex_);
    player_.Pause();
}

void ReplayGate::TogglePlay() {
    std::lock_guard lock(mutex_);
    if (player_.Playing())
        player_.Pause();
    else
        player_.Play(Now());
    wake_.notify_all();
}

void ReplayGate::SetPace(int pace) {
    std::lock_guard lock(mutex_);
    player_.SetPace(pace, Now());
    wake_.notify_all();
}

void ReplayGate::Seek(std::size_t line) {
    std::lock_guard lock(mutex_);
    const std::size_t before = player_.Position();
    Apply(player_.Seek(line, Now()), before);
}

void ReplayGate::SeekToShare(double share) {
    std::lock_guard lock(mutex_);
    const std::size_t before = player_.Position();
    share = std::clamp(share, 0.0, 1.0);
    const auto offset = static_cast<std::uint64_t>(static_cast<double>(fileBytes_) * share);
    const std::size_t line = share >= 1.0 ? index_->LineCount() : index_->LineAtOffset(offset);
    Apply(player_.Seek(line, Now()), before);
}

void ReplayGate::Step() {
    std::lock_guard lock(mutex_);
    const std::size_t before = player_.Position();
    Apply(player_.Step(Now()), before);
}

std::optional<ReplayEvent> ReplayGate::NextEvent() {
    std::lock_guard lock(mutex_);
    const std::size_t before = player_.Position();
    std::optional<ReplayEvent> found;
    Apply(player_.NextEvent(Now(), &found), before);
    return found;
}

bool ReplayGate::MayGo(std::uint64_t offset) {
    allowed_ = std::max(allowed_, player_.Due(Now()).until);
    // A line the index has not reached yet waits for it; past the end of a
    // complete index there is nothing to pace.
    if (offset >= index_->EndOffset()) return !indexing_;
    return index_->LineAtOffset(offset) < allowed_;
}

ReplayGate::Turn ReplayGate::AwaitLine(std::uint64_t offset, Resume* resume) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_) return Turn::Stopped;
        if (restart_) {
            restart_ = false;
            if (resume) *resume = {restartLine_, index_->LineOffset(restartLine_)};
            return Turn::Restart;
        }
        if (MayGo(offset)) return Turn::Go;
        // A line the index has not reached: the indexing thread wakes us.
        if (indexing_ && offset >= index_->EndOffset()) {
            wake_.wait(lock);
            continue;
        }
        const auto wait = player_.NextDueIn(Now());
        if (wait)
            wake_.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(*wait, 1)));
        else
            wake_.wait(lock);
    }
}

void ReplayGate::ClockMoved() {
    std::lock_guard lock(mutex_);
    wake_.notify_all();
}

bool ReplayGate::WouldWait(std::uint64_t offset) {
    std::lock_guard lock(mutex_);
    if (stopped_ || restart_) return true;
    return !MayGo(offset);
}

void ReplayGate::Stop() {
    stopIndexing_.store(true);
    std::lock_guard lock(mutex_);
    stopped_ = true;
    wake_.notify_all();
}

} // namespace fixscope
