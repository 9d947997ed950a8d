// ShaderLang::PropertySheet: the value maps, texture properties, the lookup order and the shader
// globals.
#include "Runtime/Shaders/PropertySheet.h"

#include "External/shaderlang/ShaderKeywords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <climits>
#include <string>

namespace
{
const char* const kPropertiesSource = "External/shaderlang/Library/properties";
// Handed out by address wherever a vector is absent, so it needs static storage.
const float kZeroVector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
// Null until InitShaderGlobals and again after CleanupShaderGlobals, which is why the lookups
// below test it before use.
ShaderLang::PropertySheet* s_GlobalProperties = nullptr;
int s_GlobalMaximumLOD = INT_MAX;
// Indexed by texture dimension, kTexDimNone to kTexDimAny. GetTexEnvForDimension ends on one of
// these, so it has an answer even when no sheet or device does.
ShaderLang::TexEnv s_DefaultTexEnvs[6];
// The device's built-in texture environments while the shader globals are up.
ShaderLang::TexEnv* s_BuiltinTexEnvs[kBuiltinTextureParamCount] = {};

// The device's built-in TexEnv of a built-in texture ID, or null.
ShaderLang::TexEnv* BuiltinTexEnv(ShaderPropertyName name)
{
    // The device test is part of the same condition because GetGfxDevice is called right after it;
    // without a device a built-in name simply has no TexEnv.
    if (!name.IsBuiltinTexture() || name.BuiltinIndex() >= kBuiltinTextureParamCount || !IsGfxDevice())
        return nullptr;
    return GetGfxDevice().GetBuiltinParams().GetTexEnv(name.BuiltinIndex());
}

// Decides whether a candidate ends the search in GetTexEnvForDimension. For kTexDimAny it is
// enough that the TexEnv exists, even with nothing bound. For another dimension a texture must be
// assigned and match: a cube map (4) fits a request for 4 or 5 but not for 2.
bool Fits(const ShaderLang::TexEnv* texEnv, int dimension)
{
    if (texEnv == nullptr)
        return false;
    if (dimension == kTexDimAny)
        return true;
    return texEnv->GetAssignedTextureID() != 0 && texEnv->GetBoundDimension() == dimension;
}
} // namespace

namespace ShaderLang
{
PropertySheet::PropertySheet(const PropertySheet& other)
    : m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_Matrices(other.m_Matrices)
{
    // The value maps copy by value, but a TextureEntry holds raw pointers. Copying those would
    // make two sheets delete one TexEnv and leave the link aimed at the other sheet's vector, so
    // each entry is rebuilt.
    for (const Textures::value_type& source : other.m_Textures)
    {
        TextureEntry& entry = m_Textures[source.first];
        entry.texEnv = new TexEnv(*source.second.texEnv);
        entry.texelSize = nullptr;
        if (source.second.texelSize != nullptr)
        {
            // m_Vectors is already copied, so a name held by the sheet links to the copy's own
            // vector. The link has to be null beforehand, because LinkTexelSize keeps one that
            // exists.
            LinkTexelSize(source.first, entry);
            for (int i = 0; i < 4; ++i)
                entry.texelSize[i] = source.second.texelSize[i];
        }
    }
}

PropertySheet::~PropertySheet()
{
    // Only the TexEnvs are deleted: texelSize points into m_Vectors or the device's parameters and
    // is not the entry's to free.
    for (Textures::value_type& entry : m_Textures)
        delete entry.second.texEnv;
}

float PropertySheet::GetFloat(ShaderPropertyName name) const
{
    Floats::const_iterator found = m_Floats.find(name);
    return found != m_Floats.end() ? found->second : 0.0f;
}

// An absent vector and a stored zero vector read the same here; GetShaderVectorProperty tells them
// apart through GetVectors(). The pointer to a stored vector survives adding other names, since
// std::map does not move its elements.
const float* PropertySheet::GetVector(ShaderPropertyName name) const
{
    Vectors::const_iterator found = m_Vectors.find(name);
    return found != m_Vectors.end() ? found->second.m_Value : kZeroVector;
}

const Matrix4x4f* PropertySheet::GetMatrix(ShaderPropertyName name) const
{
    Matrices::const_iterator found = m_Matrices.find(name);
    return found != m_Matrices.end() ? &found->second : nullptr;
}

bool PropertySheet::HasProperty(ShaderPropertyName name) const
{
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Matrices.count(name) != 0 ||
           m_Textures.count(name) != 0;
}

TexEnv* PropertySheet::GetTexEnv(ShaderPropertyName name) const
{
    Textures::const_iterator found = m_Textures.find(name);
    return found != m_Textures.end() ? found->second.texEnv : nullptr;
}

TexEnv* PropertySheet::GetOrCreateTexEnv(ShaderPropertyName name)
{
    // operator[] value-initialises a new entry, so texEnv is null in one just made.
    TextureEntry& entry = m_Textures[name];
    if (entry.texEnv == nullptr)
    {
        entry.texEnv = new TexEnv;
        entry.texelSize = nullptr;
    }
    return entry.texEnv;
}

void PropertySheet::SetTexEnv(ShaderPropertyName name, TexEnv* texEnv)
{
    TextureEntry& entry = m_Textures[name];
    // Passing the TexEnv the entry already holds must not delete it.
    if (entry.texEnv != texEnv)
        delete entry.texEnv;
    entry.texEnv = texEnv;
    // The next texture assignment links the vector again; the vector itself stays in the sheet.
    entry.texelSize = nullptr;
}

const float* PropertySheet::GetTexelSize(ShaderPropertyName name) const
{
    Textures::const_iterator found = m_Textures.find(name);
    return found != m_Textures.end() ? found->second.texelSize : nullptr;
}

// An existing link is kept, so a second texture on the same property overwrites the same four
// floats. For "_MainTex" the vector's name is "_MainTex_TexelSize". The link stays null when that
// name is a built-in vector and there is no device, so callers must expect null afterwards.
void PropertySheet::LinkTexelSize(ShaderPropertyName name, TextureEntry& entry)
{
    if (entry.texelSize != nullptr)
        return;
    const std::string texelName = std::string(name.GetName()) + "_TexelSize";
    const ShaderPropertyName texelID(texelName.c_str());
    if (texelID.IsBuiltinVector())
    {
        // Without a device there is no built-in store to write into.
        if (IsGfxDevice() && texelID.BuiltinIndex() < kBuiltinVectorParamCount)
            entry.texelSize = GetGfxDevice().GetBuiltinParams().GetVector(texelID.BuiltinIndex());
        return;
    }
    Vectors::iterator found = m_Vectors.find(texelID);
    // The starting value only shows until the caller writes the real size. Keeping a raw pointer
    // to the element works because later insertions into the map do not move it.
    if (found == m_Vectors.end())
        found = m_Vectors.insert(Vectors::value_type(texelID, PropertyVector{{1.0f, 1.0f, 0.0f, 0.0f}})).first;
    entry.texelSize = found->second.m_Value;
}

TexEnv* PropertySheet::AssignTexture(ShaderPropertyName name, Texture* texture, const TexturePlacement* placement)
{
    TexEnv* texEnv = GetOrCreateTexEnv(name);
    // The entry exists by now, made by GetOrCreateTexEnv if need be. The reference stays valid
    // through LinkTexelSize, which may insert into m_Vectors but not into m_Textures.
    TextureEntry& entry = m_Textures[name];
    if (texture == nullptr)
    {
        texEnv->AssignTexture(0, kTexDimNone, nullptr);
        // Only the link is dropped: a texel-size vector in the sheet keeps its last numbers and
        // can still be read by name.
        entry.texelSize = nullptr;
        return texEnv;
    }
    texEnv->AssignTexture(texture->GetTextureID(), texture->GetDimension(), texture);
    if (placement != nullptr)
    {
        texEnv->SetOffset(placement->offsetX, placement->offsetY);
        texEnv->SetScale(placement->scaleX, placement->scaleY);
        texEnv->SetPivot(placement->pivotX, placement->pivotY);
        texEnv->SetRotation(placement->rotation);
    }
    LinkTexelSize(name, entry);
    // The link is null when the vector is a built-in one and no device holds it; the texture is
    // bound all the same. A 256 by 128 texture writes (1/256, 1/128, 256, 128).
    if (entry.texelSize != nullptr)
    {
        entry.texelSize[0] = texture->GetTexelSizeX();
        entry.texelSize[1] = texture->GetTexelSizeY();
        entry.texelSize[2] = static_cast<float>(texture->GetGLWidth());
        entry.texelSize[3] = static_cast<float>(texture->GetGLHeight());
    }
    // Checked after binding, so a mismatch is reported but does not undo the assignment.
    // GetTexEnvForDimension later passes over such a texture when asked for the expected
    // dimension.
    const int expected = texEnv->GetExpectedDimension();
    if (expected != kTexDimAny && expected != texture->GetDimension())
        ORVIK_LOG_FROM(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                    GetTextureDimensionName(texture->GetDimension()),
                                    GetTextureDimensionName(expected), name.GetName()),
                       kLogModeError, kPropertiesSource);
    return texEnv;
}

TexEnv* PropertySheet::SetTexture(ShaderPropertyName name, Texture* texture)
{
    return AssignTexture(name, texture, nullptr);
}

TexEnv* PropertySheet::SetTextureWithPlacement(ShaderPropertyName name, Texture* texture, float scaleX,
                                               float scaleY, float offsetX, float offsetY, float pivotX,
                                               float pivotY, float rotation)
{
    // Filled by position, in the order of TexturePlacement's fields: scale, offset, pivot,
    // rotation. All seven are floats, so a swapped pair would still compile.
    const TexturePlacement placement{scaleX, scaleY, offsetX, offsetY, pivotX, pivotY, rotation};
    return AssignTexture(name, texture, &placement);
}

void PropertySheet::SetTextureScale(ShaderPropertyName name, float x, float y)
{
    // Makes the TexEnv when the property is absent, so a scale can be set before any texture is;
    // from then on HasProperty is true for the name. The offset, rotation and component setters do
    // the same.
    GetOrCreateTexEnv(name)->SetScale(x, y);
}

void PropertySheet::SetTextureOffset(ShaderPropertyName name, float x, float y)
{
    GetOrCreateTexEnv(name)->SetOffset(x, y);
}

void PropertySheet::SetTextureRotation(ShaderPropertyName name, float degrees)
{
    GetOrCreateTexEnv(name)->SetRotation(degrees);
}

void PropertySheet::SetTextureScaleOffsetComponent(ShaderPropertyName name, int component, float value)
{
    GetOrCreateTexEnv(name)->SetScaleOffsetComponent(component, value);
}

void PropertySheet::SetVector(ShaderPropertyName name, const float value[4])
{
    PropertyVector& vector = m_Vectors[name];
    for (int i = 0; i < 4; ++i)
        vector.m_Value[i] = value[i];
}

void PropertySheet::SetVector(ShaderPropertyName name, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    SetVector(name, value);
}

void PropertySheet::SetVectorComponent(ShaderPropertyName name, int component, float value)
{
    // Tested before the lookup, so a bad component does not leave a new zero vector behind.
    if (component < 0 || component > 3)
        return;
    Vectors::iterator found = m_Vectors.find(name);
    if (found == m_Vectors.end())
        found = m_Vectors.insert(Vectors::value_type(name, PropertyVector{{0.0f, 0.0f, 0.0f, 0.0f}})).first;
    found->second.m_Value[component] = value;
}

void PropertySheet::LerpProperties(const PropertySheet& from, const PropertySheet& to, float t)
{
    // Only names in from are written: a value found just in to is not taken over, and matrices and
    // textures are left alone. With from 2, to 4 and t 0.5 the result is 0.5 * 4 + 0.5 * 2 = 3;
    // with the name missing in to it is 1.
    for (const Floats::value_type& entry : from.m_Floats)
        m_Floats[entry.first] = t * to.GetFloat(entry.first) + (1.0f - t) * entry.second;
    for (const Vectors::value_type& entry : from.m_Vectors)
    {
        const float* target = to.GetVector(entry.first);
        PropertyVector& result = m_Vectors[entry.first];
        for (int i = 0; i < 4; ++i)
            result.m_Value[i] = (1.0f - t) * entry.second.m_Value[i] + t * target[i];
    }
}
} // namespace ShaderLang

float GetShaderFloatProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name)
{
    // Index -1 is a name that was not set. It gets the default before any sheet is asked.
    if (name.index == -1)
        return 0.0f;
    // A built-in float is the x of its vector.
    if (name.IsBuiltin())
        return GetShaderVectorProperty(sheet, name)[0];
    // Presence is tested rather than the value, so a 0 stored in the sheet still hides the global
    // value. GetFloat alone could not tell that 0 from an absent one.
    if (sheet && sheet->GetFloats().count(name))
        return sheet->GetFloat(name);
    return s_GlobalProperties ? s_GlobalProperties->GetFloat(name) : 0.0f;
}

const float* GetShaderVectorProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name)
{
    if (name.index == -1)
        return kZeroVector;
    if (name.IsBuiltin())
    {
        // A built-in name is answered here for good: one that is not a vector, is out of range or
        // has no device gives zero, and the sheets are not searched. GetShaderFloatProperty relies
        // on this, as it reads element 0 of the result unchecked.
        if (!name.IsBuiltinVector() || name.BuiltinIndex() >= kBuiltinVectorParamCount || !IsGfxDevice())
            return kZeroVector;
        return GetGfxDevice().GetBuiltinParams().GetVector(name.BuiltinIndex());
    }
    if (sheet && sheet->GetVectors().count(name))
        return sheet->GetVector(name);
    return s_GlobalProperties ? s_GlobalProperties->GetVector(name) : kZeroVector;
}

Matrix4x4f GetShaderMatrixProperty(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name)
{
    // Serves every way out that finds no matrix: an unset name, an unusable built-in, or a name in
    // neither sheet.
    Matrix4x4f identity;
    identity.SetIdentity();
    if (name.index == -1)
        return identity;
    if (name.IsBuiltin())
    {
        if (!name.IsBuiltinMatrix() || name.BuiltinIndex() >= kBuiltinMatrixParamCount || !IsGfxDevice())
            return identity;
        return GetGfxDevice().GetBuiltinParams().GetMatrix(name.BuiltinIndex());
    }
    // No count is needed here, unlike for floats and vectors, because GetMatrix returns null for
    // an absent name.
    const Matrix4x4f* matrix = sheet ? sheet->GetMatrix(name) : nullptr;
    if (!matrix && s_GlobalProperties)
        matrix = s_GlobalProperties->GetMatrix(name);
    return matrix ? *matrix : identity;
}

ShaderLang::TexEnv* GetTexEnvForDimension(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name,
                                          int dimension)
{
    if (name.IsBuiltin())
    {
        // A built-in TexEnv that does not fit is not the end, unlike in the value lookups: the
        // search goes on through the sheets.
        ShaderLang::TexEnv* builtin = BuiltinTexEnv(name);
        if (Fits(builtin, dimension))
            return builtin;
    }
    if (name.index != -1)
    {
        ShaderLang::TexEnv* own = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
        if (Fits(own, dimension))
            return own;
        // A property holding no fitting texture may still name a default texture that fits.
        if (own != nullptr && own->GetDefaultTextureName() != -1)
        {
            // The default name is followed one step only, and looked up in the device or the
            // global sheet, not in the sheet itself. It comes before the global entry of the
            // property's own name, so a material's declared default outranks a global texture.
            const ShaderPropertyName fallback(own->GetDefaultTextureName());
            ShaderLang::TexEnv* byDefault = nullptr;
            if (fallback.IsBuiltin())
                byDefault = BuiltinTexEnv(fallback);
            else if (s_GlobalProperties != nullptr)
                byDefault = s_GlobalProperties->GetTexEnv(fallback);
            if (Fits(byDefault, dimension))
                return byDefault;
        }
        ShaderLang::TexEnv* global = s_GlobalProperties != nullptr ? s_GlobalProperties->GetTexEnv(name) : nullptr;
        if (Fits(global, dimension))
            return global;
    }
    return &GetDefaultTexEnv(dimension);
}

bool GetTexEnvDimensionAndTexGen(const ShaderLang::PropertySheet* sheet, ShaderPropertyName name, int& dimension,
                                 int& texGen)
{
    // Takes the first TexEnv that exists, without the fit test and default-name step of
    // GetTexEnvForDimension. A TexEnv in the sheet therefore hides the global one even with no
    // texture bound.
    const ShaderLang::TexEnv* texEnv = nullptr;
    if (name.IsBuiltin())
        texEnv = BuiltinTexEnv(name);
    else if (name.index != -1)
    {
        texEnv = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
        if (texEnv == nullptr && s_GlobalProperties != nullptr)
            texEnv = s_GlobalProperties->GetTexEnv(name);
    }
    dimension = texEnv != nullptr ? texEnv->GetBoundDimension() : -1;
    texGen = texEnv != nullptr ? texEnv->GetTexGen() : -1;
    return texEnv != nullptr;
}

ShaderLang::TexEnv& GetDefaultTexEnv(int dimension)
{
    // An out-of-range dimension gets the kTexDimAny entry, which keeps the index within the six
    // elements: 9 and -1 both give element 5.
    if (dimension < kTexDimNone || dimension > kTexDimAny)
        dimension = kTexDimAny;
    return s_DefaultTexEnvs[dimension];
}

namespace ShaderLang
{
float FloatProperty::Resolve(const PropertySheet* sheet) const
{
    // A ref of -1 marks a literal value; any other ref is a property ID looked up at each call, so
    // changes to the sheets show at the next Resolve.
    return ref == -1 ? val : GetShaderFloatProperty(sheet, ShaderPropertyName(ref));
}

void VectorProperty::Resolve(const PropertySheet* sheet, float out[4]) const
{
    // A ref on the whole vector wins over the four components. The values are copied out because
    // the pointer belongs to a sheet or the device and may change later.
    if (ref != -1)
    {
        const float* value = GetShaderVectorProperty(sheet, ShaderPropertyName(ref));
        for (int i = 0; i < 4; ++i)
            out[i] = value[i];
        return;
    }
    // Each component resolves on its own, so one vector may mix literals with float properties.
    out[0] = x.Resolve(sheet);
    out[1] = y.Resolve(sheet);
    out[2] = z.Resolve(sheet);
    out[3] = w.Resolve(sheet);
}

Matrix4x4f MatrixProperty::Resolve(const PropertySheet* sheet) const
{
    return ref == -1 ? val : GetShaderMatrixProperty(sheet, ShaderPropertyName(ref));
}
} // namespace ShaderLang

void InitShaderGlobals()
{
    // Guards the parts made once; a second call must not wipe global values already set. The
    // device part below runs on each call, so calling again after a device appears fills its
    // slots.
    if (s_GlobalProperties == nullptr)
    {
        s_GlobalMaximumLOD = INT_MAX;
        s_GlobalProperties = new ShaderLang::PropertySheet;
        for (int dimension = kTexDimNone; dimension <= kTexDimAny; ++dimension)
        {
            ShaderLang::TexEnv& texEnv = s_DefaultTexEnvs[dimension];
            texEnv.AssignTexture(0, kTexDimNone, nullptr);
            texEnv.ResetMatrix();
            texEnv.SetDimensions(dimension, dimension);
        }
    }
    if (!IsGfxDevice())
        return;
    BuiltinShaderParams& builtins = GetGfxDevice().GetBuiltinParams();
    for (int i = 0; i < kBuiltinTextureParamCount; ++i)
    {
        // A slot that already has a TexEnv is left as it is, whoever put it there.
        if (builtins.GetTexEnv(i) != nullptr)
            continue;
        // A TexEnv made by an earlier call is reused when the device's slot is empty, rather than
        // replaced and leaked.
        if (s_BuiltinTexEnvs[i] == nullptr)
            s_BuiltinTexEnvs[i] = new ShaderLang::TexEnv;
        builtins.SetTexEnv(i, s_BuiltinTexEnvs[i]);
    }
}

void CleanupShaderGlobals()
{
    for (int i = 0; i < kBuiltinTextureParamCount; ++i)
    {
        if (s_BuiltinTexEnvs[i] == nullptr)
            continue;
        // The device must let go of the pointer before the delete. The comparison leaves a slot
        // alone when it holds some other TexEnv.
        if (IsGfxDevice() && GetGfxDevice().GetBuiltinParams().GetTexEnv(i) == s_BuiltinTexEnvs[i])
            GetGfxDevice().GetBuiltinParams().SetTexEnv(i, nullptr);
        delete s_BuiltinTexEnvs[i];
        s_BuiltinTexEnvs[i] = nullptr;
    }
    delete s_GlobalProperties;
    // Sends later lookups to the defaults and lets the next InitShaderGlobals build a new sheet.
    s_GlobalProperties = nullptr;
    // These are static objects, so they are only unbound here, not deleted.
    for (ShaderLang::TexEnv& texEnv : s_DefaultTexEnvs)
        texEnv.AssignTexture(0, kTexDimNone, nullptr);
    CleanupShaderPropertyNames();
    ClearShaderTags();
    CleanupShaderKeywords();
}

int GetGlobalMaximumShaderLOD()
{
    return s_GlobalMaximumLOD;
}

void SetGlobalMaximumShaderLOD(int lod)
{
    s_GlobalMaximumLOD = lod;
}

void SetGlobalTextureProperty(Texture* texture, ShaderPropertyName name)
{
    // Without the shader globals the call does nothing.
    if (s_GlobalProperties == nullptr)
        return;
    // SetTexture passes no placement, so an earlier scale or offset on the property has to be
    // cleared separately.
    s_GlobalProperties->SetTexture(name, texture)->ResetMatrix();
}

ShaderLang::PropertySheet* GetGlobalProperties()
{
    return s_GlobalProperties;
}
