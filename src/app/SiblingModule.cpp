/*
 * Finds the folder of the binary this code is linked into by asking dladdr about one of its own
 * functions, then loads modules from there with dlopen.
 */
#include "app/SiblingModule.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace pastiva::SiblingModule {

namespace {

QString ownFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

QString path(const char *file)
{
    return ownFolder() + u'/' + QString::fromLatin1(file);
}

void *function(const char *file, const char *name, QString *error)
{
    // Never unloaded: what it made may outlive any one caller.
    void *module = ::dlopen(path(file).toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    void *found = module ? ::dlsym(module, name) : nullptr;
    // One branch serves both failures, a module that did not load and a name not found in it.
    if (!found)
        *error = QString::fromLocal8Bit(::dlerror());
    return found;
}

} // namespace pastiva::SiblingModule
