#version 120
// The sky on unit 2 is an equirectangular picture; a view reflected off the surface picks
// the colour that the hull mirrors.
uniform sampler2D envtexture;
uniform int runtime;
varying vec3 normal;
varying vec3 eyePosition;
varying float fogDepth;
uniform sampler2D baseTexture;

vec4 lit(vec3 n, vec3 v, vec4 texel)
{
    vec3 l = normalize(gl_LightSource[0].position.xyz - eyePosition * gl_LightSource[0].position.w);
    float diffuse = max(dot(n, l), 0.0);
    float specular = pow(max(dot(reflect(-l, n), v), 0.0), max(gl_FrontMaterial.shininess, 1.0));
    vec4 colour = gl_FrontMaterial.emission + gl_FrontMaterial.ambient * gl_LightSource[0].ambient
                  + gl_FrontMaterial.diffuse * gl_LightSource[0].diffuse * diffuse;
    colour *= texel;
    colour.rgb += gl_FrontMaterial.specular.rgb * specular * 0.5;
    colour.a = gl_FrontMaterial.diffuse.a * texel.a;
    return colour;
}

vec3 skyReflection(vec3 n, vec3 v)
{
    vec3 r = (gl_ModelViewMatrixInverse * vec4(reflect(-v, n), 0.0)).xyz;
    float yaw = atan(r.y, r.x) / 6.2832 + 0.5;
    float pitch = 0.5 - asin(clamp(r.z, -1.0, 1.0)) / 3.1416;
    return texture2D(envtexture, vec2(yaw, pitch)).rgb;
}

void main()
{
    vec3 n = normalize(normal);
    vec3 v = normalize(-eyePosition);
    vec4 colour = lit(n, v, texture2D(baseTexture, gl_TexCoord[0].st));
    colour.rgb += skyReflection(n, v) * 0.15 * (1.0 - max(dot(n, v), 0.0));
    float fog = clamp((gl_Fog.end - fogDepth) * gl_Fog.scale, 0.0, 1.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour.rgb, fog), colour.a);
}
