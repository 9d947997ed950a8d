// vertex
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
struct LightModelParameters {
    vec4 ambient;
};
struct MaterialParameters {
    vec4 emission;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};
uniform LightModelParameters _glesLightModel;
uniform MaterialParameters _glesFrontMaterial;
struct LightSourceParameters {
    vec4 diffuse;
    vec4 position;
    vec3 spotDirection;
    vec4 atten;
};
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 glstate_light0_diffuse;
uniform vec4 glstate_light0_position;
uniform vec4 glstate_light0_spotDirection;
uniform vec4 glstate_light0_attenuation;
uniform vec4 glstate_light1_diffuse;
uniform vec4 glstate_light1_position;
uniform vec4 glstate_light1_spotDirection;
uniform vec4 glstate_light1_attenuation;
uniform vec4 glstate_light2_diffuse;
uniform vec4 glstate_light2_position;
uniform vec4 glstate_light2_spotDirection;
uniform vec4 glstate_light2_attenuation;
uniform vec4 glstate_light3_diffuse;
uniform vec4 glstate_light3_position;
uniform vec4 glstate_light3_spotDirection;
uniform vec4 glstate_light3_attenuation;
uniform mat3 _glesNormalMatrix;
vec3 direction (vec4 from, vec4 to)
{
    return (to.xyz * from.w - from.xyz * to.w);
}
vec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)
{
    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);
    vec3 color = NdotL * vertexColor.rgb * light.diffuse.rgb;
    if (NdotL > 0.0)
    {
        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));
        float HdotN = max(dot(eyeNormal, h), 0.0);
        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * light.diffuse.rgb;
    }
    return color;
}
vec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)
{
    vec3 dirToLight = light.position.xyz;
    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);
}
vec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)
{
    vec3 dirToLight = direction(eyePosition, light.position);
    float distSqr = dot(dirToLight, dirToLight);
    float att = 1.0 / (1.0 + light.atten.z * distSqr);
    dirToLight *= inversesqrt(distSqr);
    float rho = max(dot(dirToLight, light.spotDirection), 0.0);
    float spotAtt = (rho - light.atten.x) * light.atten.y;
    spotAtt = clamp(spotAtt, 0.0, 1.0);
    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);
}
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    vec3 color        = _glesFrontMaterial.emission.rgb + vertexColor.rgb * _glesLightModel.ambient.rgb;
    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);
    LightSourceParameters light0;
    light0.diffuse = glstate_light0_diffuse;
    light0.position = glstate_light0_position;
    light0.spotDirection = glstate_light0_spotDirection.xyz;
    light0.atten = glstate_light0_attenuation;
    color += computeDirLight(light0, eyeNormal, vertexColor);
    float alpha = vertexColor.a;
    v_color = vec4(color, alpha);
}
// fragment
varying lowp vec4 v_color;
void main()
{
    lowp vec4 color = v_color;
    gl_FragColor = color;
}
