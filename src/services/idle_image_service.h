#pragma once

#include "services/core_session.h"
#include "services/timings.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

class SystemInfo;

// Keeps a copy of the Core's slideshow pictures in the folder "idle_images" of the
// app's support directory, so that the idle screensaver works from local files and
// survives a Core that is down or a restart. The folder and its "manifest.json"
// (picture name → the version the Core reported for it) are the only state.
class IdleImageService {
public:
    // Brings the folder in line with the Core's list: downloads new and
    // changed pictures in the Core's order, deletes files the Core no longer lists,
    // and returns the full paths of the pictures on disk in ascending order. When
    // the Core cannot be asked or answers badly, the folder stays as it is and its
    // pictures are returned. Only a failing file system makes it throw.
    static QCoro::Task<QStringList> sync(const SystemInfo& system, const Timings& timings,
                                         CoreSession session);

    // The cache folder below `supportDir`.
    static QString folderIn(const QString& supportDir);

    // Whether a picture name from the Core can be used as a file name in the folder:
    // a plain name that cannot lead out of it or replace the manifest.
    static bool isUsableName(const QString& name);
};

}  // namespace vorn
