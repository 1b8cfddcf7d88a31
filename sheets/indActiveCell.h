#pragma once

// The object on whose behalf the item procedure runs. It carries no data: a
// sheet owns one, one-shot callers make a temporary one per call.
class indActiveCell {
public:
    indActiveCell() = default;
    virtual ~indActiveCell() = default;
};
