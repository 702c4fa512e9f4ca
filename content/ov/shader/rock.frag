#version 120
// Asteroids: lit rock; the extra texture (texture0) adds fine grain close up.
varying vec3 normal;
varying vec3 eyePosition;
varying float fogDepth;
uniform sampler2D baseTexture;
uniform sampler2D texture0;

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

void main()
{
    vec3 n = normalize(normal);
    vec3 v = normalize(-eyePosition);
    vec4 texel = texture2D(baseTexture, gl_TexCoord[0].st);
    texel.rgb *= 0.75 + 0.5 * texture2D(texture0, gl_TexCoord[0].st * 6.0).r;
    vec4 colour = lit(n, v, texel);
    float fog = clamp((gl_Fog.end - fogDepth) * gl_Fog.scale, 0.0, 1.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour.rgb, fog), colour.a);
}
