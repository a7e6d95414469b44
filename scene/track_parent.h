#pragma once
// What a track asks of its scenario: whether its keys may be kept in a
// compact store when the hierarchy is saved in the binary object stream.
// CScenario implements it.
namespace Velto {

class ITrackParent {
public:
    virtual ~ITrackParent() = default;
    virtual bool AllowsCompactTracks() const = 0;
};

} // namespace Velto
