#include "pages/save/VellixLibrary.h"

#include "core/ProgramFolder.h"
#include "platform/NumberedError.h"
#include "vellix/clsPDF.h"
#include "vellix/clsRTFEx.h"

#include <QFile>
#include <QStringList>
#include <cstring>
#include <dlfcn.h>

#ifndef PARLAVOX_VERSION_MAJOR
#define PARLAVOX_VERSION_MAJOR 1
#endif

namespace VellixLibrary {

namespace {

struct Loaded {
    QString overridePath;
    QString loadedFrom;
    VellixCreateObjectFn create = nullptr;
};

Loaded& State() {
    static Loaded state;
    return state;
}

[[noreturn]] void CannotCreate(const std::string& why) {
    throw platform::NumberedError(CannotCreateObject, "ActiveX component can't create object: " + why,
                                  "Vellix");
}

QStringList Candidates() {
    if (!State().overridePath.isEmpty())
        return {State().overridePath};
    const QString file = QStringLiteral("libvellix.so.%1").arg(PARLAVOX_VERSION_MAJOR);
    return {ProgramFolder::Path() + QLatin1Char('/') + file, file};
}

// The library's entry point, loading the library the first time it is asked for; a failed
// load is tried again next time (the library may have been installed meanwhile).
VellixCreateObjectFn EntryPoint() {
    Loaded& state = State();
    const QStringList candidates = Candidates();
    if (state.create && candidates.contains(state.loadedFrom))
        return state.create;
    std::string why = "the library was not found";
    for (const QString& candidate : candidates) {
        const QByteArray path = QFile::encodeName(candidate);
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            if (const char* error = dlerror())
                why = error;
            continue;
        }
        auto create = reinterpret_cast<VellixCreateObjectFn>(
            dlsym(handle, VELLIX_CREATE_OBJECT_SYMBOL));
        if (!create) {
            why = candidate.toStdString() + " has no entry point " VELLIX_CREATE_OBJECT_SYMBOL;
            continue;
        }
        state.create = create;
        state.loadedFrom = candidate;
        return create;
    }
    CannotCreate(why);
}

// Creates the class and checks that it is the one asked for; the interfaces derive from
// VellixObject, so the checked object converts without run-time type information that
// would have to match across the library boundary.
template <typename Class> std::unique_ptr<Class> Create(const char* className) {
    std::unique_ptr<vellix::VellixObject> object(EntryPoint()(Class::ClassId));
    if (!object)
        CannotCreate(std::string("the library has no class ") + Class::ClassId);
    if (std::strcmp(object->ClassName(), className) != 0)
        CannotCreate(std::string("the class ") + Class::ClassId + " is not " + className);
    return std::unique_ptr<Class>(static_cast<Class*>(object.release()));
}

} // namespace

std::unique_ptr<vellix::clsRTFEx> CreateRTFEx() {
    return Create<vellix::clsRTFEx>("clsRTFEx");
}

std::unique_ptr<vellix::clsPDF> CreatePDF() {
    return Create<vellix::clsPDF>("clsPDF");
}

void SetLibraryFile(const QString& path) {
    State().overridePath = path;
}

} // namespace VellixLibrary
