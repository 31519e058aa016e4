#pragma once

namespace zarp::model {

/// A public class of the type library whose one member does nothing; the
/// mask library carries the same.
class CObjHelp {
public:
    void ShowSnapShot() {}
};

}  // namespace zarp::model
