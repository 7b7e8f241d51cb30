#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorn::json {

// Texts that many records of one big list repeat (a stage, a colour, a package
// name, a time slot) made once and shared by every record that holds them: the
// list then costs fewer allocations to build and less memory to keep. A pool
// lives for one parse, and the texts it is given must outlive it. Long texts and
// texts beyond its size limit are made anew each time.
class TextPool {
public:
    QString text(std::string_view utf8);

private:
    struct Slot {
        std::string_view key;
        QString value;
        bool used = false;
    };

    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// The text of `utf8`, from `pool` when there is one.
QString sharedText(TextPool* pool, std::string_view utf8);

}  // namespace vorn::json
